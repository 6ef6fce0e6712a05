#include "vlk4/widgets/VLK4RawCalibrationWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4RawCalibrationWidget::VLK4RawCalibrationWidget()
    : VLK4FeatureWidget(VLK4_Feature_RawCalibrationWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4RawCalibrationWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4RawCalibrationRegisterIndex);
}
