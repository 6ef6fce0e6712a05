#include "vlk4/widgets/VLK4TimeCodeBurnWidget.h"

VLK4TimeCodeBurnWidget::VLK4TimeCodeBurnWidget()
    : VLK4FeatureWidget(VLK4_Feature_TimeCodeBurnWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_TimeCodeBurnVirtual)
{
}
