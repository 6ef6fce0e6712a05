#include "vlk4/widgets/VLK4FastPreviewWidget.h"

VLK4FastPreviewWidget::VLK4FastPreviewWidget()
    : VLK4FeatureWidget(VLK4_Feature_FastPreviewWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_FastPreviewVirtual)
{
}
