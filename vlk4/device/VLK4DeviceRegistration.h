#pragma once

#include <map>
#include <string>

class VLK4Device;

// The product device classes by the name under which the factory creates them: the device type's
// name as the enumerator and the discovery list it.
class VLK4DeviceRegistration
{
public:
    // Returns a new device of the product, or null.
    typedef VLK4Device* (*CreateDeviceFunction)();

    VLK4DeviceRegistration();
    virtual ~VLK4DeviceRegistration();

    VLK4DeviceRegistration(const VLK4DeviceRegistration&) = delete;
    VLK4DeviceRegistration& operator=(const VLK4DeviceRegistration&) = delete;

    // The first registration of a name stays; later ones under the same name are ignored.
    void RegisterDevice(const std::string& name, CreateDeviceFunction create);
    // Null for a name nobody registered.
    CreateDeviceFunction GetCreationPtr(const std::string& name) const;
    // Prints the registered names, in name order, to the standard output.
    void DumpRegistrations() const;

private:
    std::map<std::string, CreateDeviceFunction> mRegistrations;
};
