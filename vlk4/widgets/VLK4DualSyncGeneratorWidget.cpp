#include "vlk4/widgets/VLK4DualSyncGeneratorWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4DualSyncGeneratorWidget::VLK4DualSyncGeneratorWidget()
    : VLK4FeatureWidget(VLK4_Feature_DualSyncGeneratorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4DualSyncGeneratorWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DualSyncGeneratorRegisterIndex);
}
