#include "vlk4/widgets/VLK4ProResEncoderWidget.h"

VLK4ProResEncoderWidget::VLK4ProResEncoderWidget()
    : VLK4FeatureWidget(VLK4_Feature_ProResEncoderWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_ProResEncoderVirtual)
{
}
