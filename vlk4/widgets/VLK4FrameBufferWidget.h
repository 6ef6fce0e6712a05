#pragma once

#include "vlk4/widgets/VLK4FrameBufferBaseWidget.h"

// The generic frame-buffer channel (block type 4), capturing or displaying; found through its block
// feature, see the list in VLK4FeatureWidget.h.
class VLK4FrameBufferWidget : public VLK4FrameBufferBaseWidget
{
public:
    VLK4FrameBufferWidget();

    // The registers and virtual registers of the instance, and the default offsets: -12 when the device
    // does not place them.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
};
