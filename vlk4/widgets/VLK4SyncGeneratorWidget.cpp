#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"

VLK4SyncGeneratorWidget::VLK4SyncGeneratorWidget()
    : VLK4FeatureWidget(VLK4_Feature_SyncGeneratorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SyncGeneratorVirtual)
{
}
