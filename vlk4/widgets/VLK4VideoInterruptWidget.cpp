#include "vlk4/widgets/VLK4VideoInterruptWidget.h"

VLK4VideoInterruptWidget::VLK4VideoInterruptWidget()
    : VLK4FeatureWidget(VLK4_Feature_VideoInterruptWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
