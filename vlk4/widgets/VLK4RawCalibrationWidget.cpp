#include "vlk4/widgets/VLK4RawCalibrationWidget.h"

VLK4RawCalibrationWidget::VLK4RawCalibrationWidget()
    : VLK4FeatureWidget(VLK4_Feature_RawCalibrationWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
