#include "vlk4/widgets/VLK4CTLFrameRateConverterWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4CTLFrameRateConverterWidget::VLK4CTLFrameRateConverterWidget()
    : VLK4FeatureWidget(VLK4_Feature_CTLFrameRateConverterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4CTLFrameRateConverterWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4CTLFrameRateConverterRegisterIndex);
}
