#include "vlk4/widgets/VLK4PanelDisplayWidget.h"

VLK4PanelDisplayWidget::VLK4PanelDisplayWidget()
    : VLK4FeatureWidget(VLK4_Feature_PanelDisplayWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_PanelDisplayVirtual)
{
}
