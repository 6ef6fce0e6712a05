#include "vlk4/widgets/VLK4SyncGeneratorV3Widget.h"

VLK4SyncGeneratorV3Widget::VLK4SyncGeneratorV3Widget()
    : VLK4FeatureWidget(VLK4_Feature_SyncGeneratorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SyncGeneratorVirtual)
{
}
