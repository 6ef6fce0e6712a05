#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/VLK4DeviceType.h"

#include <string>

struct _VLK4AccessMessageHeader;

// The transport behind a device: it knows the device's type, name, description and instance, and
// sends one device message, whose reply the receiver writes into the message in place.
class VLK4BaseIO
{
public:
    VLK4BaseIO();
    virtual ~VLK4BaseIO();

    VLK4BaseIO(const VLK4BaseIO&) = delete;
    VLK4BaseIO& operator=(const VLK4BaseIO&) = delete;

    // Takes name, instance and description of the device.
    virtual EKVStatus Initialize(const DeviceInformationType& info);
    virtual EKVStatus Open();
    virtual EKVStatus Close();
    virtual bool IsOpen();
    // Stores the type and names the device after it.
    virtual EKVStatus SetDeviceType(_VLK4DeviceType type);
    virtual _VLK4DeviceType GetDeviceType();
    virtual std::string GetDeviceName();
    virtual unsigned int GetDeviceInstance();
    virtual std::string GetDeviceDescription();
    virtual bool IsNetwork();
    // Synchronous: returns once the receiver has written its reply into the message.
    virtual EKVStatus SendVLK4Message(_VLK4MessageHeader* message);
    virtual EKVStatus SendAccessMessage(_VLK4AccessMessageHeader* message, int size);

protected:
    _VLK4DeviceType mDeviceType;
    std::string mName;
    unsigned short mInstance;
    std::string mDescription;
};
