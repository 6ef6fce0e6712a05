#include "vlk4/widgets/VLK4SensorReceiverWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4SensorReceiverWidget::VLK4SensorReceiverWidget()
    : VLK4FeatureWidget(VLK4_Feature_SensorReceiverWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4SensorReceiverWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SensorReceiverRegisterIndex);
}
