#include "vlk4/widgets/VLK4AudioProcWidget.h"

VLK4AudioProcWidget::VLK4AudioProcWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioProcWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
