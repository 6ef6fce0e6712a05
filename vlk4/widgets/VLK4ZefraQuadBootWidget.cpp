#include "vlk4/widgets/VLK4ZefraQuadBootWidget.h"

VLK4ZefraQuadBootWidget::VLK4ZefraQuadBootWidget()
    : VLK4FeatureWidget(VLK4_Feature_ZefraQuadBootWidget, VLK4FeatureWidget::Placement::CS3,
                        VLK4FeatureWidget::cNoFeature)
{
}
