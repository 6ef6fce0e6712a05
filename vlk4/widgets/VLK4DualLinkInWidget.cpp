#include "vlk4/widgets/VLK4DualLinkInWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4DualLinkInWidget::VLK4DualLinkInWidget()
    : VLK4FeatureWidget(VLK4_Feature_DualLinkInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_DualLinkInVirtual)
{
}

EKVStatus VLK4DualLinkInWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DualLinkInRegisterIndex);
}
