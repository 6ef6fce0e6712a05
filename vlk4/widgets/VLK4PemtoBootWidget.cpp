#include "vlk4/widgets/VLK4PemtoBootWidget.h"

VLK4PemtoBootWidget::VLK4PemtoBootWidget()
    : VLK4FeatureWidget(VLK4_Feature_PemtoBootWidget, VLK4FeatureWidget::Placement::CS3,
                        VLK4FeatureWidget::cNoFeature)
{
}
