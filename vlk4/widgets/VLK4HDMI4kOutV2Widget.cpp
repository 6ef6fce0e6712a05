#include "vlk4/widgets/VLK4HDMI4kOutV2Widget.h"

VLK4HDMI4kOutV2Widget::VLK4HDMI4kOutV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_HDMI4kOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_HDMI4kOutVirtual)
{
}
