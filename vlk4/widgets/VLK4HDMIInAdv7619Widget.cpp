#include "vlk4/widgets/VLK4HDMIInAdv7619Widget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4HDMIInAdv7619Widget::VLK4HDMIInAdv7619Widget()
    : VLK4FeatureWidget(VLK4_Feature_HDMIInAdv7619Widget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4HDMIInAdv7619Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMIInAdv7619RegisterIndex);
}
