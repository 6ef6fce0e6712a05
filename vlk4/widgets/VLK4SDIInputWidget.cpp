#include "vlk4/widgets/VLK4SDIInputWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4SDIInputWidget::VLK4SDIInputWidget()
    : VLK4FeatureWidget(VLK4_Feature_SDIInputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIInputVirtual)
{
}

EKVStatus VLK4SDIInputWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDIInputRegisterIndex);
}
