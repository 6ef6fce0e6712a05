#include "vlk4/widgets/VLK4PtoIConverterWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4PtoIConverterWidget::VLK4PtoIConverterWidget()
    : VLK4FeatureWidget(VLK4_Feature_PtoIConverterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4PtoIConverterWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4PtoIConverterRegisterIndex);
}
