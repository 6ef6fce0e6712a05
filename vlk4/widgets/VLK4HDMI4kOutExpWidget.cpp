#include "vlk4/widgets/VLK4HDMI4kOutExpWidget.h"

VLK4HDMI4kOutExpWidget::VLK4HDMI4kOutExpWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMI4kOutExpWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
