#include "vlk4/widgets/VLK4SDIInputV2Widget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4SDIInputV2Widget::VLK4SDIInputV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_SDIInputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIInputVirtual)
{
}

EKVStatus VLK4SDIInputV2Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDIInputRegisterIndex);
}
