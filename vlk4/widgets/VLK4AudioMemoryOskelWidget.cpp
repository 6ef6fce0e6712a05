#include "vlk4/widgets/VLK4AudioMemoryOskelWidget.h"

VLK4AudioMemoryOskelWidget::VLK4AudioMemoryOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioMemoryOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
