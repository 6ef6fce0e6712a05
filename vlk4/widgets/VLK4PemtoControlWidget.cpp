#include "vlk4/widgets/VLK4PemtoControlWidget.h"

VLK4PemtoControlWidget::VLK4PemtoControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_PemtoControlWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
