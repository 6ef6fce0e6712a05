#include "vlk4/widgets/VLK4ProResEncoderWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4ProResEncoderWidget::VLK4ProResEncoderWidget()
    : VLK4FeatureWidget(VLK4_Feature_ProResEncoderWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_ProResEncoderVirtual)
{
}

EKVStatus VLK4ProResEncoderWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ProResEncoderRegisterIndex);
}
