#include "vlk4/widgets/VLK4AudioCrosspointOskelWidget.h"

VLK4AudioCrosspointOskelWidget::VLK4AudioCrosspointOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioCrosspointOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
