#include "vlk4/widgets/VLK4AnalogCompositeOutWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AnalogCompositeOutWidget::VLK4AnalogCompositeOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_AnalogCompositeOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AnalogCompositeOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AnalogVideoOutRegisterIndex);
}
