#include "vlk4/widgets/VLK4AnalogVideoInOskelWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AnalogVideoInOskelWidget::VLK4AnalogVideoInOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AnalogVideoInOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AnalogVideoInOskelWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AnalogVideoInRegisterIndex);
}
