#include "vlk4/widgets/VLK4RQ7BootWidget.h"

VLK4RQ7BootWidget::VLK4RQ7BootWidget()
    : VLK4FeatureWidget(VLK4_Feature_RQ7BootWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
