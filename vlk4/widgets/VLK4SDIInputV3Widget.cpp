#include "vlk4/widgets/VLK4SDIInputV3Widget.h"

VLK4SDIInputV3Widget::VLK4SDIInputV3Widget()
    : VLK4FeatureWidget(VLK4_Feature_SDIInputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIInputVirtual)
{
}
