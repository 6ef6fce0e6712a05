#include "vlk4/widgets/VLK4SequencerWidget.h"

VLK4SequencerWidget::VLK4SequencerWidget()
    : VLK4FeatureWidget(VLK4_Feature_SequencerWidget, VLK4FeatureWidget::Placement::Virtual,
                        VLK4FeatureWidget::cNoFeature)
{
}
