#include "vlk4/widgets/VLK4TUDeinterlacerWidget.h"

VLK4TUDeinterlacerWidget::VLK4TUDeinterlacerWidget()
    : VLK4FeatureWidget(VLK4_Feature_C763IfWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_TUDeinterlacerVirtual)
{
}
