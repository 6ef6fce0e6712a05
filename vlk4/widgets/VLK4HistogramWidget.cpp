#include "vlk4/widgets/VLK4HistogramWidget.h"

VLK4HistogramWidget::VLK4HistogramWidget()
    : VLK4FeatureWidget(VLK4_Feature_HistogramWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_HistogramVirtual)
{
}
