#include "vlk4/widgets/VLK4SDIOutputV2Widget.h"

VLK4SDIOutputV2Widget::VLK4SDIOutputV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_SDIOutputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIOutputVirtual)
{
}
