#include "vlk4/widgets/VLK4FastPreviewWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4FastPreviewWidget::VLK4FastPreviewWidget()
    : VLK4FeatureWidget(VLK4_Feature_FastPreviewWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_FastPreviewVirtual)
{
}

EKVStatus VLK4FastPreviewWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4FastPreviewRegisterIndex);
}
