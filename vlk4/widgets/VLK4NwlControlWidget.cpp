#include "vlk4/widgets/VLK4NwlControlWidget.h"

VLK4NwlControlWidget::VLK4NwlControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_NwlRegisterBase, VLK4FeatureWidget::Placement::Absolute,
                        VLK4FeatureWidget::cNoFeature)
{
}
