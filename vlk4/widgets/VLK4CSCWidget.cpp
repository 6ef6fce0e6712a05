#include "vlk4/widgets/VLK4CSCWidget.h"

VLK4CSCWidget::VLK4CSCWidget()
    : VLK4FeatureWidget(VLK4_Feature_CSCWidget, VLK4FeatureWidget::Placement::Video, VLK4_Feature_CSCVirtual)
{
}
