#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"

VLK4AncExtractorV2Widget::VLK4AncExtractorV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_AncExtractorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_AncExtractorVirtual)
{
}
