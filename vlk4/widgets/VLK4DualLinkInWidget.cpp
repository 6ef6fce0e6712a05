#include "vlk4/widgets/VLK4DualLinkInWidget.h"

VLK4DualLinkInWidget::VLK4DualLinkInWidget()
    : VLK4FeatureWidget(VLK4_Feature_DualLinkInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_DualLinkInVirtual)
{
}
