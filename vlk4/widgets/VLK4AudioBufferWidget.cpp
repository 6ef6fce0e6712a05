#include "vlk4/widgets/VLK4AudioBufferWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4AudioBufferWidget::VLK4AudioBufferWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioBufferWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_AudioBufferVirtual)
{
}

EKVStatus VLK4AudioBufferWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AudioBufferRegisterIndex);
}
