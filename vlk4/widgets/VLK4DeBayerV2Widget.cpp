#include "vlk4/widgets/VLK4DeBayerV2Widget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4DeBayerV2Widget::VLK4DeBayerV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_DeBayerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4DeBayerV2Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DeBayerV2RegisterIndex);
}
