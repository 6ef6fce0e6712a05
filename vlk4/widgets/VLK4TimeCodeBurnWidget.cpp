#include "vlk4/widgets/VLK4TimeCodeBurnWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4TimeCodeBurnWidget::VLK4TimeCodeBurnWidget()
    : VLK4FeatureWidget(VLK4_Feature_TimeCodeBurnWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_TimeCodeBurnVirtual)
{
}

EKVStatus VLK4TimeCodeBurnWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4TimeCodeBurnRegisterIndex);
}
