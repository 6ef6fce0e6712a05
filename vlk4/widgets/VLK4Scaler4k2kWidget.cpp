#include "vlk4/widgets/VLK4Scaler4k2kWidget.h"

VLK4Scaler4k2kWidget::VLK4Scaler4k2kWidget()
    : VLK4FeatureWidget(VLK4_Feature_Scaler4k2kWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_Scaler4k2kVirtual)
{
}
