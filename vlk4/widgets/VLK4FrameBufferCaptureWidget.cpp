#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"

VLK4FrameBufferCaptureWidget::VLK4FrameBufferCaptureWidget()
    : VLK4FeatureWidget(VLK4_Feature_FrameBufferCaptureWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_FrameBufferCaptureVirtual)
{
}
