#include "vlk4/widgets/VLK4PMBusWidget.h"

VLK4PMBusWidget::VLK4PMBusWidget()
    : VLK4FeatureWidget(VLK4_Feature_PMBusWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
