#include "vlk4/widgets/VLK4AESControlWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AESControlWidget::VLK4AESControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_AESControlWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AESControlWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AESControlRegisterIndex);
}
