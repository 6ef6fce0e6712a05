#include "vlk4/widgets/VLK4AudioProcOskelWidget.h"

VLK4AudioProcOskelWidget::VLK4AudioProcOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioProcOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
