#include "vlk4/widgets/VLK4BayerFramerWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4BayerFramerWidget::VLK4BayerFramerWidget()
    : VLK4FeatureWidget(VLK4_Feature_BayerFramerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4BayerFramerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4BayerFramerRegisterIndex);
}
