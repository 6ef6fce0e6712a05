#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4FrameBufferPlayWidget::VLK4FrameBufferPlayWidget()
    : VLK4FeatureWidget(VLK4_Feature_FrameBufferPlayWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_FrameBufferPlayVirtual)
{
}

EKVStatus VLK4FrameBufferPlayWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4FrameBufferBaseRegisterIndex);
}
