#pragma once

#include "vlk4/widgets/VLK4AnalogVideoOutWidget.h"

// The analog component output of the Dravine and the Zefra Rack.
class VLK4AnalogComponentOutWidget : public VLK4AnalogVideoOutWidget
{
public:
    VLK4AnalogComponentOutWidget();

    using VLK4AnalogVideoOutWidget::SetSourceConfiguration;
    // The integer-rate flag, then the mode of the configuration's format.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                             VLK4AnalogComponentOutType type);
    // Whether the converter's present mode carries the configuration's format as that kind.
    virtual EKVStatus VerifyForSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                   VLK4AnalogComponentOutType type, bool& ok);
    // The format's mode for the kind; a kind that has no mode on a 486i output writes nothing and gives 2.
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format, VLK4AnalogComponentOutType type);
    // False whenever the check does not succeed.
    virtual EKVStatus VerifyForVideoFormat(VLK4VideoFormat& format, VLK4AnalogComponentOutType type,
                                           bool& ok);
};
