#include "vlk4/widgets/VLK4PanelDisplayWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4PanelDisplayWidget::VLK4PanelDisplayWidget()
    : VLK4FeatureWidget(VLK4_Feature_PanelDisplayWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_PanelDisplayVirtual)
{
}

EKVStatus VLK4PanelDisplayWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4PanelDisplayRegisterIndex);
}
