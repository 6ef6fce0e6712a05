#include "vlk4/widgets/VLK4PtoIConverterWidget.h"

VLK4PtoIConverterWidget::VLK4PtoIConverterWidget()
    : VLK4FeatureWidget(VLK4_Feature_PtoIConverterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
