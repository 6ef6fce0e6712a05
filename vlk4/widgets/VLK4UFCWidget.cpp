#include "vlk4/widgets/VLK4UFCWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4UFCWidget::VLK4UFCWidget()
    : VLK4FeatureWidget(VLK4_Feature_UFCWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4UFCWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4UFCRegisterIndex);
}
