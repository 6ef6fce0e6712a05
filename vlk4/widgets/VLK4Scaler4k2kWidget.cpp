#include "vlk4/widgets/VLK4Scaler4k2kWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4Scaler4k2kWidget::VLK4Scaler4k2kWidget()
    : VLK4FeatureWidget(VLK4_Feature_Scaler4k2kWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_Scaler4k2kVirtual)
{
}

EKVStatus VLK4Scaler4k2kWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4Scaler4k2kRegisterIndex);
}
