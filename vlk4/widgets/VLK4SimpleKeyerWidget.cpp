#include "vlk4/widgets/VLK4SimpleKeyerWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4SimpleKeyerWidget::VLK4SimpleKeyerWidget()
    : VLK4FeatureWidget(VLK4_Feature_SimpleKeyerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4SimpleKeyerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SimpleKeyerRegisterIndex);
}
