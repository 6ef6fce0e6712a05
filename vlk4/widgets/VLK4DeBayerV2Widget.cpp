#include "vlk4/widgets/VLK4DeBayerV2Widget.h"

VLK4DeBayerV2Widget::VLK4DeBayerV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_DeBayerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
