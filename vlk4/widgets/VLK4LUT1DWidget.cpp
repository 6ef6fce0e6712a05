#include "vlk4/widgets/VLK4LUT1DWidget.h"

VLK4LUT1DWidget::VLK4LUT1DWidget()
    : VLK4FeatureWidget(VLK4_Feature_LUT1DWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_LUT1DVirtual)
{
}
