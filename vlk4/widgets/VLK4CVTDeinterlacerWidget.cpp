#include "vlk4/widgets/VLK4CVTDeinterlacerWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4CVTDeinterlacerWidget::VLK4CVTDeinterlacerWidget()
    : VLK4FeatureWidget(VLK4_Feature_CVTDeinterlacerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4CVTDeinterlacerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4CVTDeinterlacerRegisterIndex);
}
