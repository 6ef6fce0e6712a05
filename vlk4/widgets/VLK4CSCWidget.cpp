#include "vlk4/widgets/VLK4CSCWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4CSCWidget::VLK4CSCWidget()
    : VLK4FeatureWidget(VLK4_Feature_CSCWidget, VLK4FeatureWidget::Placement::Video, VLK4_Feature_CSCVirtual)
{
}

EKVStatus VLK4CSCWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4CSCRegisterIndex);
}
