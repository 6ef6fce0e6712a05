/*
 * Sets up the generic frame-buffer channel by naming its block features and handing Initialize on
 * to the base class's InitializeChannel.
 */
#include "vlk4/widgets/VLK4FrameBufferWidget.h"

VLK4FrameBufferWidget::VLK4FrameBufferWidget()
    : VLK4FrameBufferBaseWidget(VLK4_Feature_FrameBufferWidget, VLK4FeatureWidget::Placement::Video,
                                VLK4_Feature_FrameBufferVirtual)
{
}

EKVStatus VLK4FrameBufferWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    return InitializeChannel(control, instance);
}
