#include "vlk4/widgets/VLK4AnalogVideoOutOskelWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AnalogVideoOutOskelWidget::VLK4AnalogVideoOutOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AnalogVideoOutOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AnalogVideoOutOskelWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AnalogVideoOutRegisterIndex);
}
