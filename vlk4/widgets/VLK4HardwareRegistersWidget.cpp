#include "vlk4/widgets/VLK4HardwareRegistersWidget.h"

VLK4HardwareRegistersWidget::VLK4HardwareRegistersWidget()
    : VLK4FeatureWidget(VLK4_Feature_HardwareRegistersWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
