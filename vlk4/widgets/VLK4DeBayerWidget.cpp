#include "vlk4/widgets/VLK4DeBayerWidget.h"

VLK4DeBayerWidget::VLK4DeBayerWidget()
    : VLK4FeatureWidget(VLK4_Feature_DeBayerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
