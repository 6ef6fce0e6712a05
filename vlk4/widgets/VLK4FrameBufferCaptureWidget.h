#pragma once

#include "vlk4/widgets/VLK4FrameBufferBaseWidget.h"

// A capture channel (block type 5): video from a source on the block's bus into frames of its ring.
// A 4K 10-bit frame is stored as four quadrants, each channel of the quad format writing its own.
// Found through its block feature; see the list in VLK4FeatureWidget.h.
class VLK4FrameBufferCaptureWidget : public VLK4FrameBufferBaseWidget
{
public:
    VLK4FrameBufferCaptureWidget();

    // The registers and virtual registers of the instance, and the default offsets: -12 when the device
    // does not place them.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // Frame register sync.
    EKVStatus InitializeHardware() override;
    EKVStatus UpdateFrameBufferNumber(unsigned int n) override;
    EKVStatus WritePreset() override;
    EKVStatus WriteSequenceTasks(unsigned int frame, unsigned int stage, unsigned int& address,
                                 unsigned int& size, _VLK4RegSequenceTask* tasks) override;

    // Capture mode, or disabled.
    virtual EKVStatus SetEnable(bool enable);
    virtual EKVStatus GetEnable(bool& enable);
    using VLK4FrameBufferBaseWidget::SetVideoSource;
    // With sync the source changes at once, between the channel's register syncs.
    virtual EKVStatus SetVideoSource(VLK4VideoSource source, bool sync);
    virtual EKVStatus GetInputVideoConfiguration(VLK4VideoConfiguration* configuration);
};
