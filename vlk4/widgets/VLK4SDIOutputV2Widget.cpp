#include "vlk4/widgets/VLK4SDIOutputV2Widget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4SDIOutputV2Widget::VLK4SDIOutputV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_SDIOutputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIOutputVirtual)
{
}

EKVStatus VLK4SDIOutputV2Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDIOutputRegisterIndex);
}
