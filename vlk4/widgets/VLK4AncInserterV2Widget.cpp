#include "vlk4/widgets/VLK4AncInserterV2Widget.h"

VLK4AncInserterV2Widget::VLK4AncInserterV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_AncInserterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_AncInserterVirtual)
{
}
