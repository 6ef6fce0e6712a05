#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "platform/iokit/IOKitLib.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/NamedInstanceType.h"

#include <map>
#include <string>
#include <vector>

// Lists the devices of the local machine: every service of the driver's class that answers the
// driver-information message, keyed by name and then by the order in which they answered.
// Used from one thread at a time.
class VLK4DeviceEnumeratorImpl
{
public:
    VLK4DeviceEnumeratorImpl();
    virtual ~VLK4DeviceEnumeratorImpl();

    VLK4DeviceEnumeratorImpl(const VLK4DeviceEnumeratorImpl&) = delete;
    VLK4DeviceEnumeratorImpl& operator=(const VLK4DeviceEnumeratorImpl&) = delete;

    EKVStatus Open();
    // Gives back the service objects of the devices listed and forgets them.
    EKVStatus Close();

    unsigned int GetNumberOfDevices();
    bool GetDeviceInfo(const NamedInstanceType& key, DeviceInformationType& info);
    // Append the keys in list order; each returns the vector's new length.
    unsigned int GetDeviceContainer(std::vector<NamedInstanceType>& devices);
    unsigned int GetDevicesByName(const std::string& name, std::vector<NamedInstanceType>& devices);

private:
    std::map<NamedInstanceType, DeviceInformationType, lt_local_device> mDevices;

    // Looked up once per process and kept.
    static mach_port_t sMasterPort;
};
