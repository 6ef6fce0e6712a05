#pragma once

#include "vlk4/widgets/VLK4FrameBufferBaseWidget.h"

// A playback channel (block type 6): frames of its ring out to the video path, with the output frame
// pulse placed after the device's output line delay. A 4K 10-bit frame is read as four quadrants; a Bayer
// picture is read with the edge pixels around it that the de-Bayer after the channel needs. Found through
// its block feature; see the list in VLK4FeatureWidget.h.
class VLK4FrameBufferPlayWidget : public VLK4FrameBufferBaseWidget
{
public:
    VLK4FrameBufferPlayWidget();

    // As the capture channel's, and the output line delay of the device.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // External register sync, and the frame pulse right after the output line delay.
    EKVStatus InitializeHardware() override;
    EKVStatus UpdateFrameBufferNumber(unsigned int n) override;
    EKVStatus WritePreset() override;
    EKVStatus WriteSequenceTasks(unsigned int frame, unsigned int stage, unsigned int& address,
                                 unsigned int& size, _VLK4RegSequenceTask* tasks) override;

    // Display mode, or disabled.
    virtual EKVStatus SetEnable(bool enable);
    virtual EKVStatus GetEnable(bool& enable);
    virtual EKVStatus GetOutputVideoConfiguration(VLK4VideoConfiguration* configuration);

    // Whether the configuration's Bayer format needs edge pixels read around the picture, and how many
    // on each side.
    bool RequiresBayerPreload(unsigned int& left, unsigned int& right, unsigned int& top,
                              unsigned int& bottom);

private:
    // The frame address moved back to the first preloaded pixel; an address nearer to 0 than the
    // preload stays where it is.
    EKVStatus PreloadFieldAddresses(unsigned int address, unsigned int top, unsigned int left,
                                    unsigned int& field1, unsigned int& field2);

    unsigned int mOutputLineDelay;
};
