#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <cstdint>

// The status of the device's reference (genlock) input: the frame rate and line standard of the reference
// signal and whether it is progressive.
class VLK4ReferenceInputWidget : public VLK4Widget
{
public:
    VLK4ReferenceInputWidget();
    ~VLK4ReferenceInputWidget() override;

    // -12 without the video or virtual register base, or for an instance the block feature lacks.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // Rate 0 for a code no rate has; a failed read leaves the rate alone.
    virtual EKVStatus GetInputFrameRate(VLK4VideoRate& rate);
    // Standard 0 for a line count without a standard of that scan; a failed read leaves it alone.
    virtual EKVStatus GetInputStandard(VLK4VideoStandard& standard);

private:
    uint32_t mRegisterBase;
};
