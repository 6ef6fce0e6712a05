/*
 * Splits one analog output into two paths by handing each call to a base-class helper, with the
 * register field of its converter where the helper takes one. Composite calls end at cDACMode and
 * cCompositeInputXpt, component calls at cDAC2Mode and cInputXpt. The integer-rate flag is shared
 * by both paths, so the configuration that is set last decides it.
 */
#include "vlk4/widgets/VLK4AnalogVideoOutOskelWidget.h"

VLK4AnalogVideoOutOskelWidget::VLK4AnalogVideoOutOskelWidget()
    : VLK4AnalogVideoOutWidget(VLK4_Feature_AnalogVideoOutOskelWidget)
{
}

EKVStatus
VLK4AnalogVideoOutOskelWidget::SetSourceConfiguration_Composite(VLK4VideoConfiguration* configuration,
                                                                VLK4AnalogCompositeOutType type)
{
    return SetCompositeConfiguration(configuration, type);
}

EKVStatus
VLK4AnalogVideoOutOskelWidget::GetSourceConfiguration_Composite(VLK4VideoConfiguration* configuration,
                                                                VLK4AnalogCompositeOutType& type)
{
    return GetCompositeConfiguration(configuration, type);
}

EKVStatus VLK4AnalogVideoOutOskelWidget::SetVideoFormat_Composite(VLK4VideoFormat format,
                                                                  VLK4AnalogCompositeOutType type)
{
    // Changes the mode only. The integer-rate flag keeps the value of the last configuration call.
    return SetCompositeFormat(format, type);
}

EKVStatus VLK4AnalogVideoOutOskelWidget::GetVideoFormat_Composite(VLK4VideoFormat& format,
                                                                  VLK4AnalogCompositeOutType& type)
{
    return GetCompositeFormat(format, type);
}

EKVStatus
VLK4AnalogVideoOutOskelWidget::SetSourceConfiguration_Component(VLK4VideoConfiguration* configuration,
                                                                VLK4AnalogComponentOutType type)
{
    return SetComponentConfigurationOn(cDAC2Mode, configuration, type);
}

EKVStatus VLK4AnalogVideoOutOskelWidget::VerifyForSourceConfiguration_Component(
    VLK4VideoConfiguration* configuration, VLK4AnalogComponentOutType type, bool& ok)
{
    // When the mode read or the configuration fails, ok keeps its old value, so the status must be
    // checked first. The format variant below clears ok instead.
    return VerifyConfigurationOn(cDAC2Mode, configuration, type, ok);
}

EKVStatus VLK4AnalogVideoOutOskelWidget::SetVideoFormat_Component(VLK4VideoFormat format,
                                                                  VLK4AnalogComponentOutType type)
{
    return SetComponentFormatOn(cDAC2Mode, format, type);
}

EKVStatus VLK4AnalogVideoOutOskelWidget::VerifyForVideoFormat_Component(VLK4VideoFormat& format,
                                                                        VLK4AnalogComponentOutType type,
                                                                        bool& ok)
{
    return VerifyFormatOn(cDAC2Mode, format, type, ok);
}

EKVStatus VLK4AnalogVideoOutOskelWidget::SetVideoSource_Component(VLK4VideoSource source)
{
    return SetVideoSource(source);
}

EKVStatus VLK4AnalogVideoOutOskelWidget::GetVideoSource_Component(VLK4VideoSource& source)
{
    return GetVideoSource(source);
}

EKVStatus VLK4AnalogVideoOutOskelWidget::SetVideoSource_Composite(VLK4VideoSource source)
{
    // Fills bits 8 to 15 of register 63, beside the component source in bits 0 to 7, so the two
    // converters can show different sources.
    return SetSourceOn(cCompositeInputXpt, source);
}

EKVStatus VLK4AnalogVideoOutOskelWidget::GetVideoSource_Composite(VLK4VideoSource& source)
{
    return GetSourceOn(cCompositeInputXpt, source);
}
