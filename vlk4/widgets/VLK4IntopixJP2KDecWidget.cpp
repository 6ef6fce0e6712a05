#include "vlk4/widgets/VLK4IntopixJP2KDecWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4IntopixJP2KDecWidget::VLK4IntopixJP2KDecWidget()
    : VLK4FeatureWidget(VLK4_Feature_IntopixJP2KDecWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4IntopixJP2KDecWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4IntopixJP2KDecRegisterIndex);
}
