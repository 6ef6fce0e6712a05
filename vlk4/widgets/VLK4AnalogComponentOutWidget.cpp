#include "vlk4/widgets/VLK4AnalogComponentOutWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AnalogComponentOutWidget::VLK4AnalogComponentOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_AnalogComponentOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AnalogComponentOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AnalogVideoOutRegisterIndex);
}
