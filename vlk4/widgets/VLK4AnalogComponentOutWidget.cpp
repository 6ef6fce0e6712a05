#include "vlk4/widgets/VLK4AnalogComponentOutWidget.h"

VLK4AnalogComponentOutWidget::VLK4AnalogComponentOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_AnalogComponentOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
