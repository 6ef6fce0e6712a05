/*
 * Offers the component output's settings and checks in terms of a configuration or a bare format,
 * and leaves the work to the shared analog output base. The setters and the verifiers all pass the
 * same cDACMode, so a check looks at the mode that a set call has written.
 */
#include "vlk4/widgets/VLK4AnalogComponentOutWidget.h"

VLK4AnalogComponentOutWidget::VLK4AnalogComponentOutWidget()
    : VLK4AnalogVideoOutWidget(VLK4_Feature_AnalogComponentOutWidget)
{
}

EKVStatus VLK4AnalogComponentOutWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                               VLK4AnalogComponentOutType type)
{
    return SetComponentConfigurationOn(cDACMode, configuration, type);
}

EKVStatus VLK4AnalogComponentOutWidget::VerifyForSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                                     VLK4AnalogComponentOutType type,
                                                                     bool& ok)
{
    return VerifyConfigurationOn(cDACMode, configuration, type, ok);
}

EKVStatus VLK4AnalogComponentOutWidget::SetVideoFormat(VLK4VideoFormat format,
                                                       VLK4AnalogComponentOutType type)
{
    return SetComponentFormatOn(cDACMode, format, type);
}

// The format is taken by non-const reference, so a caller has to pass a variable.
EKVStatus VLK4AnalogComponentOutWidget::VerifyForVideoFormat(VLK4VideoFormat& format,
                                                             VLK4AnalogComponentOutType type, bool& ok)
{
    return VerifyFormatOn(cDACMode, format, type, ok);
}
