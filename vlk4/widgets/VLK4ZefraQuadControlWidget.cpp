#include "vlk4/widgets/VLK4ZefraQuadControlWidget.h"

VLK4ZefraQuadControlWidget::VLK4ZefraQuadControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_ZefraQuadControlWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
