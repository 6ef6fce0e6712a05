#include "vlk4/widgets/VLK4TestSignalWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4TestSignalWidget::VLK4TestSignalWidget()
    : VLK4FeatureWidget(VLK4_Feature_TestSignalWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_TestSignalVirtual)
{
}

EKVStatus VLK4TestSignalWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4TestSignalRegisterIndex);
}
