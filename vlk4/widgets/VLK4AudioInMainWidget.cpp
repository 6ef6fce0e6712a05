#include "vlk4/widgets/VLK4AudioInMainWidget.h"

VLK4AudioInMainWidget::VLK4AudioInMainWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioInMainWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
