#include "vlk4/widgets/VLK4TimeCodeGenWidget.h"

VLK4TimeCodeGenWidget::VLK4TimeCodeGenWidget()
    : VLK4FeatureWidget(VLK4_Feature_TimeCodeGenWidget, VLK4FeatureWidget::Placement::Virtual,
                        VLK4FeatureWidget::cNoFeature)
{
}
