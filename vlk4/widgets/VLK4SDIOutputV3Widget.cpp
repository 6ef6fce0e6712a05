#include "vlk4/widgets/VLK4SDIOutputV3Widget.h"

VLK4SDIOutputV3Widget::VLK4SDIOutputV3Widget()
    : VLK4FeatureWidget(VLK4_Feature_SDIOutputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIOutputVirtual)
{
}
