#include "vlk4/widgets/VLK4SimpleKeyerWidget.h"

VLK4SimpleKeyerWidget::VLK4SimpleKeyerWidget()
    : VLK4FeatureWidget(VLK4_Feature_SimpleKeyerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
