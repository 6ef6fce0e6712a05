#include "vlk4/widgets/VLK4AncExtractorWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AncExtractorWidget::VLK4AncExtractorWidget()
    : VLK4FeatureWidget(VLK4_Feature_AncExtractorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_AncExtractorVirtual)
{
}

EKVStatus VLK4AncExtractorWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AncExtractorRegisterIndex);
}
