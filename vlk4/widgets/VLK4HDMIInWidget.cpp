#include "vlk4/widgets/VLK4HDMIInWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4HDMIInWidget::VLK4HDMIInWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMIInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4HDMIInWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMIInRegisterIndex);
}
