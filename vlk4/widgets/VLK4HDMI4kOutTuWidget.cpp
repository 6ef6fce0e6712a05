#include "vlk4/widgets/VLK4HDMI4kOutTuWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4HDMI4kOutTuWidget::VLK4HDMI4kOutTuWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMI4kOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_HDMI4kOutVirtual)
{
}

EKVStatus VLK4HDMI4kOutTuWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMI4kOutV2RegisterIndex);
}
