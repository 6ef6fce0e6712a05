#include "vlk4/widgets/VLK4SystemMonitorWidget.h"

VLK4SystemMonitorWidget::VLK4SystemMonitorWidget()
    : VLK4FeatureWidget(VLK4_Feature_SystemMonitorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
