#include "vlk4/widgets/VLK4AudioInExpansionWidget.h"

VLK4AudioInExpansionWidget::VLK4AudioInExpansionWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioInExpansionWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
