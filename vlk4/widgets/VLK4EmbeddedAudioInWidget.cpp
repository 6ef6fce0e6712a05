#include "vlk4/widgets/VLK4EmbeddedAudioInWidget.h"

VLK4EmbeddedAudioInWidget::VLK4EmbeddedAudioInWidget()
    : VLK4FeatureWidget(VLK4_Feature_EmbeddedAudioInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
