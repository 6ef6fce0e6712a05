#include "vlk4/widgets/VLK4LTCIOWidget.h"

VLK4LTCIOWidget::VLK4LTCIOWidget()
    : VLK4FeatureWidget(VLK4_Feature_LTCIOWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_LTCIOVirtual)
{
}
