#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"

VLK4FrameBufferPlayWidget::VLK4FrameBufferPlayWidget()
    : VLK4FeatureWidget(VLK4_Feature_FrameBufferPlayWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_FrameBufferPlayVirtual)
{
}
