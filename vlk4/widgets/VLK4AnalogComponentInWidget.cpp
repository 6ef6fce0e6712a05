#include "vlk4/widgets/VLK4AnalogComponentInWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AnalogComponentInWidget::VLK4AnalogComponentInWidget()
    : VLK4FeatureWidget(VLK4_Feature_AnalogComponentInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AnalogComponentInWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AnalogVideoInRegisterIndex);
}
