#include "vlk4/widgets/VLK4Si5338Widget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4Si5338Widget::VLK4Si5338Widget()
    : VLK4FeatureWidget(VLK4_Feature_Si5338Widget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4Si5338Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4Si5338RegisterIndex);
}
