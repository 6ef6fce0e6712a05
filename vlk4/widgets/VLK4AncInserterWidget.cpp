#include "vlk4/widgets/VLK4AncInserterWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AncInserterWidget::VLK4AncInserterWidget()
    : VLK4FeatureWidget(VLK4_Feature_AncInserterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_AncInserterVirtual)
{
}

EKVStatus VLK4AncInserterWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AncInserterRegisterIndex);
}
