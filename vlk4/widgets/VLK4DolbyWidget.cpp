#include "vlk4/widgets/VLK4DolbyWidget.h"

VLK4DolbyWidget::VLK4DolbyWidget()
    : VLK4FeatureWidget(VLK4_Feature_DolbyWidget, VLK4FeatureWidget::Placement::BootFPGA,
                        VLK4FeatureWidget::cNoFeature)
{
}
