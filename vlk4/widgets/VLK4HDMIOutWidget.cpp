#include "vlk4/widgets/VLK4HDMIOutWidget.h"

VLK4HDMIOutWidget::VLK4HDMIOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMIOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
