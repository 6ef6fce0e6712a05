#include "vlk4/widgets/VLK4ADAV801Widget.h"

VLK4ADAV801Widget::VLK4ADAV801Widget()
    : VLK4FeatureWidget(VLK4_Feature_ADAV801Widget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
