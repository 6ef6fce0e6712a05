#include "vlk4/widgets/VLK4AudioOutMainWidget.h"

VLK4AudioOutMainWidget::VLK4AudioOutMainWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioOutMainWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
