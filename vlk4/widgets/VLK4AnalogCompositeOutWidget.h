#pragma once

#include "vlk4/widgets/VLK4AnalogVideoOutWidget.h"

// The analog composite output of the Dravine.
class VLK4AnalogCompositeOutWidget : public VLK4AnalogVideoOutWidget
{
public:
    VLK4AnalogCompositeOutWidget();

    using VLK4AnalogVideoOutWidget::SetSourceConfiguration;
    // The integer-rate flag, then the mode of the configuration's format.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                             VLK4AnalogCompositeOutType type);
    // The format and kind of the converter's present mode (format 0 for a mode that is not composite).
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                             VLK4AnalogCompositeOutType& type);
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format, VLK4AnalogCompositeOutType type);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format, VLK4AnalogCompositeOutType& type);
};
