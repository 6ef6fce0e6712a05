#include "vlk4/widgets/VLK4ROICursorGenWidget.h"

VLK4ROICursorGenWidget::VLK4ROICursorGenWidget()
    : VLK4FeatureWidget(VLK4_Feature_ROICursorGenWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}
