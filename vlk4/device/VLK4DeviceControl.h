#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <string>

class VLK4AudioSourceMap;
class VLK4AudioStreamMap;
class VLK4BaseIO;
class VLK4BaseMessage;
class VLK4DeviceFeatures;
class VLK4InterruptLink;
class VLK4InterruptVector;
class VLK4RegisterCache;
class VLK4VideoSourceMap;

// The services of one device, made once by the device and handed to every block: register cache,
// message object, interrupt link, feature lookup, interrupt vector and the three routing maps. The
// context owns them all; the transport belongs to the device.
class VLK4DeviceControl
{
public:
    VLK4DeviceControl();
    virtual ~VLK4DeviceControl();

    VLK4DeviceControl(const VLK4DeviceControl&) = delete;
    VLK4DeviceControl& operator=(const VLK4DeviceControl&) = delete;

    // Makes the services in a fixed order, each bound to the transport or to the device's name and
    // version. Runs once: a context that has its transport answers -2, also after a failure half-way,
    // which leaves the services made so far in place. -6 for a null transport.
    virtual EKVStatus Initialize(VLK4BaseIO* baseIO, std::string deviceName, unsigned int version);

    // Null before Initialize.
    virtual VLK4BaseMessage* GetMessageControl();
    virtual VLK4RegisterCache* GetRegisterCache();
    virtual VLK4InterruptLink* GetInterruptLink();
    virtual VLK4DeviceFeatures* GetDeviceFeatures();
    virtual VLK4VideoSourceMap* GetVideoSourceMap();
    virtual VLK4AudioSourceMap* GetAudioSourceMap();
    virtual VLK4AudioStreamMap* GetAudioStreamMap();
    virtual VLK4InterruptVector* GetInterruptVector();
    virtual VLK4BaseIO* GetBaseIO();

protected:
    VLK4BaseIO* mpBaseIO;
    VLK4RegisterCache* mpRegisterCache;
    VLK4DeviceFeatures* mpDeviceFeatures;
    VLK4BaseMessage* mpMessage;
    VLK4InterruptLink* mpInterruptLink;
    VLK4InterruptVector* mpInterruptVector;
    VLK4VideoSourceMap* mpVideoSourceMap;
    VLK4AudioSourceMap* mpAudioSourceMap;
    VLK4AudioStreamMap* mpAudioStreamMap;
};
