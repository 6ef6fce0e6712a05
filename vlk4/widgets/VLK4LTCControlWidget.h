#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <cstdint>

// The older, simpler linear timecode block: one timecode word pair out and one in, a frame-rate code, a
// loopback switch and an input-detect bit.
class VLK4LTCControlWidget : public VLK4Widget
{
public:
    VLK4LTCControlWidget();
    ~VLK4LTCControlWidget() override;

    // -12 without the video or virtual register base, or for an instance the block feature lacks.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetTimeCodeOutputLow(unsigned value);
    virtual EKVStatus GetTimeCodeOutputLow(unsigned& value);
    virtual EKVStatus SetTimeCodeOutputHigh(unsigned value);
    virtual EKVStatus GetTimeCodeOutputHigh(unsigned& value);
    virtual EKVStatus GetTimeCodeInputLow(unsigned& value);
    virtual EKVStatus GetTimeCodeInputHigh(unsigned& value);
    // -2 for a rate without a code (47.95 and 48 frames have none here).
    virtual EKVStatus SetFrameRate(VLK4VideoRate rate);
    // -2 for a code without a rate.
    virtual EKVStatus GetFrameRate(VLK4VideoRate& rate);
    virtual EKVStatus SetLTCLoopbackEnable(bool enable);
    virtual EKVStatus GetLTCLoopbackEnable(bool& enable);
    virtual EKVStatus GetLTCInputDetect(bool& detected);

private:
    EKVStatus ReadWord(unsigned word, unsigned shift, unsigned width, unsigned& value);
    EKVStatus WriteWord(unsigned word, unsigned shift, unsigned width, unsigned value);

    uint32_t mRegisterBase;
};
