#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4SDIOutEnums.h"

// The audio delay memory that the Dravine's two audio processors share: its write and read sides, its
// start address, a 15-bit delay per channel of each processor, a 12-bit sub-frame delay per processor and
// the delay each processor measured.
class VLK4AudioMemoryWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cChannels = 16;

    VLK4AudioMemoryWidget();

    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetReadEnable(bool enable);
    virtual EKVStatus GetReadEnable(bool& enable);
    virtual EKVStatus SetWriteEnable(bool enable);
    virtual EKVStatus GetWriteEnable(bool& enable);
    virtual EKVStatus SetStartAddress(unsigned address);
    virtual EKVStatus GetStartAddress(unsigned& address);
    // A processor other than 0 or 1 gives -11, a channel above 15 -4, before any register is touched.
    virtual EKVStatus SetDelay(VLK4AudioProcessor processor, unsigned channel, unsigned delay);
    virtual EKVStatus GetDelay(VLK4AudioProcessor processor, unsigned channel, unsigned& delay);
    virtual EKVStatus SetSubFrameDelay(VLK4AudioProcessor processor, unsigned delay);
    virtual EKVStatus GetSubFrameDelay(VLK4AudioProcessor processor, unsigned& delay);
    virtual EKVStatus GetMeasuredDelay(VLK4AudioProcessor processor, unsigned& delay);

    // Where the fields lie (the same checks); 2.
    EKVStatus GetDelayOffsetAndShift(VLK4AudioProcessor processor, unsigned channel, unsigned& word,
                                     unsigned& shift);
    EKVStatus GetSubDelayOffsetAndShift(VLK4AudioProcessor processor, unsigned& word, unsigned& shift);
    EKVStatus GetMeasuredDelayOffsetAndShift(VLK4AudioProcessor processor, unsigned& word, unsigned& shift);

private:
    EKVStatus DelayField(VLK4AudioProcessor processor, unsigned channel, VLK4RegisterField& field);
    EKVStatus SubFrameField(VLK4AudioProcessor processor, VLK4RegisterField& field);
};
