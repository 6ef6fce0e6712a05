#include "vlk4/widgets/VLK4GlobalAudioWidget.h"

VLK4GlobalAudioWidget::VLK4GlobalAudioWidget()
    : VLK4FeatureWidget(VLK4_Feature_GlobalAudioWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
