#include "vlk4/widgets/VLK4ProResDecoderWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4ProResDecoderWidget::VLK4ProResDecoderWidget()
    : VLK4FeatureWidget(VLK4_Feature_ProResDecoderWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_ProResDecoderVirtual)
{
}

EKVStatus VLK4ProResDecoderWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ProResDecoderRegisterIndex);
}
