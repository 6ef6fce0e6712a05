#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4FrameBufferCaptureWidget::VLK4FrameBufferCaptureWidget()
    : VLK4FeatureWidget(VLK4_Feature_FrameBufferCaptureWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_FrameBufferCaptureVirtual)
{
}

EKVStatus VLK4FrameBufferCaptureWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4FrameBufferBaseRegisterIndex);
}
