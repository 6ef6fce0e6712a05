#include "vlk4/widgets/VLK4SDIInputV2Widget.h"

VLK4SDIInputV2Widget::VLK4SDIInputV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_SDIInputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIInputVirtual)
{
}
