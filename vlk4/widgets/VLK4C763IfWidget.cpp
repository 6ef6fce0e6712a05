#include "vlk4/widgets/VLK4C763IfWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4C763IfWidget::VLK4C763IfWidget()
    : VLK4FeatureWidget(VLK4_Feature_C763IfWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4C763IfWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4C763IfRegisterIndex);
}
