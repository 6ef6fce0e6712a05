#include "vlk4/widgets/VLK4RGBProcAmpWidget.h"

VLK4RGBProcAmpWidget::VLK4RGBProcAmpWidget()
    : VLK4FeatureWidget(VLK4_Feature_RGBProcAmpWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
