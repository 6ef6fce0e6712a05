#include "vlk4/widgets/VLK4MixerKeyerWidget.h"

VLK4MixerKeyerWidget::VLK4MixerKeyerWidget()
    : VLK4FeatureWidget(VLK4_Feature_MixerKeyerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
