#include "vlk4/widgets/VLK4IMBLVDSOutWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4IMBLVDSOutWidget::VLK4IMBLVDSOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_IMBLVDSOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4IMBLVDSOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4IMBLVDSOutRegisterIndex);
}
