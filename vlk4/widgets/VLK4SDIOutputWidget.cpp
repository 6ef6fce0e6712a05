#include "vlk4/widgets/VLK4SDIOutputWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4SDIOutputWidget::VLK4SDIOutputWidget()
    : VLK4FeatureWidget(VLK4_Feature_SDIOutputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIOutputVirtual)
{
}

EKVStatus VLK4SDIOutputWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDIOutputRegisterIndex);
}
