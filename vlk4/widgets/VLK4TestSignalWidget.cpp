#include "vlk4/widgets/VLK4TestSignalWidget.h"

VLK4TestSignalWidget::VLK4TestSignalWidget()
    : VLK4FeatureWidget(VLK4_Feature_TestSignalWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_TestSignalVirtual)
{
}
