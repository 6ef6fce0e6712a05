#include "vlk4/widgets/VLK4AudioBufferWidget.h"

VLK4AudioBufferWidget::VLK4AudioBufferWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioBufferWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_AudioBufferVirtual)
{
}
