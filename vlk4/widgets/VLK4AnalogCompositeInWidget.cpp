#include "vlk4/widgets/VLK4AnalogCompositeInWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AnalogCompositeInWidget::VLK4AnalogCompositeInWidget()
    : VLK4FeatureWidget(VLK4_Feature_AnalogCompositeInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AnalogCompositeInWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AnalogVideoInRegisterIndex);
}
