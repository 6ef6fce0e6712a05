#include "vlk4/widgets/VLK4DualLinkOutWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4DualLinkOutWidget::VLK4DualLinkOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_DualLinkOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_DualLinkOutVirtual)
{
}

EKVStatus VLK4DualLinkOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DualLinkOutRegisterIndex);
}
