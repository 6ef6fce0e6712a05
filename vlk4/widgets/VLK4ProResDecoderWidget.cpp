#include "vlk4/widgets/VLK4ProResDecoderWidget.h"

VLK4ProResDecoderWidget::VLK4ProResDecoderWidget()
    : VLK4FeatureWidget(VLK4_Feature_ProResDecoderWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_ProResDecoderVirtual)
{
}
