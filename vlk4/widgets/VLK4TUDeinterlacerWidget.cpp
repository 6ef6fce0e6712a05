#include "vlk4/widgets/VLK4TUDeinterlacerWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4TUDeinterlacerWidget::VLK4TUDeinterlacerWidget()
    : VLK4FeatureWidget(VLK4_Feature_C763IfWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_TUDeinterlacerVirtual)
{
}

EKVStatus VLK4TUDeinterlacerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4C763IfRegisterIndex);
}
