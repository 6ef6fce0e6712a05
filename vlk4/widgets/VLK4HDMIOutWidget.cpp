#include "vlk4/widgets/VLK4HDMIOutWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4HDMIOutWidget::VLK4HDMIOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMIOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4HDMIOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMIOutRegisterIndex);
}
