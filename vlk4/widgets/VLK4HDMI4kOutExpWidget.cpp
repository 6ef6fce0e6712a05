#include "vlk4/widgets/VLK4HDMI4kOutExpWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4HDMI4kOutExpWidget::VLK4HDMI4kOutExpWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMI4kOutExpWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4HDMI4kOutExpWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMI4kOutExpRegisterIndex);
}
