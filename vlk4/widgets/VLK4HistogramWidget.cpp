#include "vlk4/widgets/VLK4HistogramWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4HistogramWidget::VLK4HistogramWidget()
    : VLK4FeatureWidget(VLK4_Feature_HistogramWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_HistogramVirtual)
{
}

EKVStatus VLK4HistogramWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HistogramRegisterIndex);
}
