#include "vlk4/widgets/VLK4InterruptControlWidget.h"

VLK4InterruptControlWidget::VLK4InterruptControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_InterruptControlWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_InterruptControlVirtual)
{
}
