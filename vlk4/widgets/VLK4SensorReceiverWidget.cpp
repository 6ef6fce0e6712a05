#include "vlk4/widgets/VLK4SensorReceiverWidget.h"

VLK4SensorReceiverWidget::VLK4SensorReceiverWidget()
    : VLK4FeatureWidget(VLK4_Feature_SensorReceiverWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
