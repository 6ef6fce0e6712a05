#include "vlk4/widgets/VLK4KelpoControlWidget.h"

VLK4KelpoControlWidget::VLK4KelpoControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_KelpoControlWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
