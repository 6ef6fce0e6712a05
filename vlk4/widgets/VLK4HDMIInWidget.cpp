#include "vlk4/widgets/VLK4HDMIInWidget.h"

VLK4HDMIInWidget::VLK4HDMIInWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMIInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
