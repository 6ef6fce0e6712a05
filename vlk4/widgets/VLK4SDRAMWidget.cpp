#include "vlk4/widgets/VLK4SDRAMWidget.h"

VLK4SDRAMWidget::VLK4SDRAMWidget()
    : VLK4FeatureWidget(VLK4_Feature_SDRAMWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
