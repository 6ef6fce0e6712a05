#pragma once

// A control context that answers with a device's own services but a feature lookup of the test's, for a
// block that is to see a device the shipped tables do not describe, on the same registers.

#include "vlk4/device/VLK4DeviceControl.h"

class VLK4ControlWithFeatures : public VLK4DeviceControl
{
public:
    VLK4ControlWithFeatures(VLK4DeviceControl* control, VLK4DeviceFeatures* features)
        : mpControl(control), mpFeatures(features)
    {
    }

    VLK4BaseMessage* GetMessageControl() override { return mpControl->GetMessageControl(); }
    VLK4RegisterCache* GetRegisterCache() override { return mpControl->GetRegisterCache(); }
    VLK4InterruptLink* GetInterruptLink() override { return mpControl->GetInterruptLink(); }
    VLK4DeviceFeatures* GetDeviceFeatures() override { return mpFeatures; }
    VLK4VideoSourceMap* GetVideoSourceMap() override { return mpControl->GetVideoSourceMap(); }
    VLK4AudioSourceMap* GetAudioSourceMap() override { return mpControl->GetAudioSourceMap(); }
    VLK4AudioStreamMap* GetAudioStreamMap() override { return mpControl->GetAudioStreamMap(); }
    VLK4InterruptVector* GetInterruptVector() override { return mpControl->GetInterruptVector(); }
    VLK4BaseIO* GetBaseIO() override { return mpControl->GetBaseIO(); }

private:
    VLK4DeviceControl* mpControl;
    VLK4DeviceFeatures* mpFeatures;
};
