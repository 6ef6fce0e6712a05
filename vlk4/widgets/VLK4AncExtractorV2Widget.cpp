#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AncExtractorV2Widget::VLK4AncExtractorV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_AncExtractorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_AncExtractorVirtual)
{
}

EKVStatus VLK4AncExtractorV2Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AncExtractorRegisterIndex);
}
