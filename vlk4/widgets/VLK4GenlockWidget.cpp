#include "vlk4/widgets/VLK4GenlockWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4GenlockWidget::VLK4GenlockWidget()
    : VLK4FeatureWidget(VLK4_Feature_GenlockWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4GenlockWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4GenlockRegisterIndex);
}
