#include "vlk4/widgets/VLK4AudioMixDownOskelWidget.h"

VLK4AudioMixDownOskelWidget::VLK4AudioMixDownOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioMixDownOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
