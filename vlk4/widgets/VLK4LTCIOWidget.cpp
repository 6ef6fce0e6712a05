#include "vlk4/widgets/VLK4LTCIOWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4LTCIOWidget::VLK4LTCIOWidget()
    : VLK4FeatureWidget(VLK4_Feature_LTCIOWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_LTCIOVirtual)
{
}

EKVStatus VLK4LTCIOWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4LTCIORegisterIndex);
}
