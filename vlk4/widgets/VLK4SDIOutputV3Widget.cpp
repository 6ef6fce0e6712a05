#include "vlk4/widgets/VLK4SDIOutputV3Widget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4SDIOutputV3Widget::VLK4SDIOutputV3Widget()
    : VLK4FeatureWidget(VLK4_Feature_SDIOutputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIOutputVirtual)
{
}

EKVStatus VLK4SDIOutputV3Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDIOutputV3RegisterIndex);
}
