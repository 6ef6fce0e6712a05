/*
 * Gives the analog output base a composite face: each call goes straight to the base routine for
 * composite kinds and returns its status unchanged. Setters and getters come in pairs, one taking
 * a whole configuration and the other a bare format, so what was set can be read back in the same
 * terms.
 */
#include "vlk4/widgets/VLK4AnalogCompositeOutWidget.h"

VLK4AnalogCompositeOutWidget::VLK4AnalogCompositeOutWidget()
    : VLK4AnalogVideoOutWidget(VLK4_Feature_AnalogCompositeOutWidget)
{
}

EKVStatus VLK4AnalogCompositeOutWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                               VLK4AnalogCompositeOutType type)
{
    return SetCompositeConfiguration(configuration, type);
}

EKVStatus VLK4AnalogCompositeOutWidget::GetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                               VLK4AnalogCompositeOutType& type)
{
    return GetCompositeConfiguration(configuration, type);
}

EKVStatus VLK4AnalogCompositeOutWidget::SetVideoFormat(VLK4VideoFormat format,
                                                       VLK4AnalogCompositeOutType type)
{
    return SetCompositeFormat(format, type);
}

EKVStatus VLK4AnalogCompositeOutWidget::GetVideoFormat(VLK4VideoFormat& format,
                                                       VLK4AnalogCompositeOutType& type)
{
    return GetCompositeFormat(format, type);
}
