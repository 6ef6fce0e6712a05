#include "vlk4/widgets/VLK4DeBayerWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4DeBayerWidget::VLK4DeBayerWidget()
    : VLK4FeatureWidget(VLK4_Feature_DeBayerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4DeBayerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DeBayerRegisterIndex);
}
