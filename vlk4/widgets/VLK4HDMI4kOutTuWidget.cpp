#include "vlk4/widgets/VLK4HDMI4kOutTuWidget.h"

VLK4HDMI4kOutTuWidget::VLK4HDMI4kOutTuWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMI4kOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_HDMI4kOutVirtual)
{
}
