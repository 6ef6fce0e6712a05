#include "vlk4/widgets/VLK4AudioOutExpansionWidget.h"

VLK4AudioOutExpansionWidget::VLK4AudioOutExpansionWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioOutExpansionWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
