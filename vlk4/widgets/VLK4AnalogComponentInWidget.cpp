#include "vlk4/widgets/VLK4AnalogComponentInWidget.h"

VLK4AnalogComponentInWidget::VLK4AnalogComponentInWidget()
    : VLK4FeatureWidget(VLK4_Feature_AnalogComponentInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
