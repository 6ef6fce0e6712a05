#include "vlk4/widgets/VLK4BayerFramerWidget.h"

VLK4BayerFramerWidget::VLK4BayerFramerWidget()
    : VLK4FeatureWidget(VLK4_Feature_BayerFramerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
