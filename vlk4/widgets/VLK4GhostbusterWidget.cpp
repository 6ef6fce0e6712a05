#include "vlk4/widgets/VLK4GhostbusterWidget.h"

VLK4GhostbusterWidget::VLK4GhostbusterWidget()
    : VLK4FeatureWidget(VLK4_Feature_GhostbusterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
