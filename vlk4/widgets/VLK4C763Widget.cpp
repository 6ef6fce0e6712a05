#include "vlk4/widgets/VLK4C763Widget.h"

VLK4C763Widget::VLK4C763Widget()
    : VLK4FeatureWidget(VLK4_Feature_C763Widget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
