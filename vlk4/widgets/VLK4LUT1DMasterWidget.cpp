#include "vlk4/widgets/VLK4LUT1DMasterWidget.h"

VLK4LUT1DMasterWidget::VLK4LUT1DMasterWidget()
    : VLK4FeatureWidget(VLK4_Feature_LUT1DMasterWidget, VLK4FeatureWidget::Placement::Virtual,
                        VLK4FeatureWidget::cNoFeature)
{
}
