#include "vlk4/widgets/VLK4ZefraRackBootWidget.h"

VLK4ZefraRackBootWidget::VLK4ZefraRackBootWidget()
    : VLK4FeatureWidget(VLK4_Feature_ZefraRackBootWidget, VLK4FeatureWidget::Placement::CS3,
                        VLK4FeatureWidget::cNoFeature)
{
}
