#include "vlk4/widgets/VLK4UFCWidget.h"

VLK4UFCWidget::VLK4UFCWidget()
    : VLK4FeatureWidget(VLK4_Feature_UFCWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
