#include "vlk4/widgets/VLK4AudioMemoryWidget.h"

VLK4AudioMemoryWidget::VLK4AudioMemoryWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioMemoryWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
