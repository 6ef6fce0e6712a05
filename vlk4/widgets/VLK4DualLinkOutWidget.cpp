#include "vlk4/widgets/VLK4DualLinkOutWidget.h"

VLK4DualLinkOutWidget::VLK4DualLinkOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_DualLinkOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_DualLinkOutVirtual)
{
}
