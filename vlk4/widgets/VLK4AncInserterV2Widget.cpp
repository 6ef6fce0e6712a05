#include "vlk4/widgets/VLK4AncInserterV2Widget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AncInserterV2Widget::VLK4AncInserterV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_AncInserterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_AncInserterVirtual)
{
}

EKVStatus VLK4AncInserterV2Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AncInserterRegisterIndex);
}
