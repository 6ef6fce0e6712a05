#include "vlk4/widgets/VLK4AESControlWidget.h"

VLK4AESControlWidget::VLK4AESControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_AESControlWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
