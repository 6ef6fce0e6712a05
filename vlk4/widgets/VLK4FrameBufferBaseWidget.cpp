#include "vlk4/widgets/VLK4FrameBufferBaseWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4FrameBufferBaseWidget::VLK4FrameBufferBaseWidget(_VLK4Feature blockFeature, Placement placement,
                                                     _VLK4Feature virtualFeature)
    : VLK4FeatureWidget(blockFeature, placement, virtualFeature), mPixelAccurateROI(false)
{
}

void VLK4FrameBufferBaseWidget::SetEnablePixelAccurateROI(bool enable)
{
    mPixelAccurateROI = enable;
}

bool VLK4FrameBufferBaseWidget::GetEnablePixelAccurateROI() const
{
    return mPixelAccurateROI;
}

EKVStatus VLK4FrameBufferBaseWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4FrameBufferBaseRegisterIndex);
}
