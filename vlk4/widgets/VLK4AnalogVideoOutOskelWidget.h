#pragma once

#include "vlk4/widgets/VLK4AnalogVideoOutWidget.h"

// The Oskel's analog output: a composite converter (the first) and a component converter (the second)
// at once, each with its own video source.
class VLK4AnalogVideoOutOskelWidget : public VLK4AnalogVideoOutWidget
{
public:
    VLK4AnalogVideoOutOskelWidget();

    // The composite converter, as the composite output.
    virtual EKVStatus SetSourceConfiguration_Composite(VLK4VideoConfiguration* configuration,
                                                       VLK4AnalogCompositeOutType type);
    virtual EKVStatus GetSourceConfiguration_Composite(VLK4VideoConfiguration* configuration,
                                                       VLK4AnalogCompositeOutType& type);
    virtual EKVStatus SetVideoFormat_Composite(VLK4VideoFormat format, VLK4AnalogCompositeOutType type);
    virtual EKVStatus GetVideoFormat_Composite(VLK4VideoFormat& format, VLK4AnalogCompositeOutType& type);
    // The component converter, as the component output.
    virtual EKVStatus SetSourceConfiguration_Component(VLK4VideoConfiguration* configuration,
                                                       VLK4AnalogComponentOutType type);
    virtual EKVStatus VerifyForSourceConfiguration_Component(VLK4VideoConfiguration* configuration,
                                                             VLK4AnalogComponentOutType type, bool& ok);
    virtual EKVStatus SetVideoFormat_Component(VLK4VideoFormat format, VLK4AnalogComponentOutType type);
    virtual EKVStatus VerifyForVideoFormat_Component(VLK4VideoFormat& format, VLK4AnalogComponentOutType type,
                                                     bool& ok);
    // The component source is the output's video source; the composite converter has its own.
    virtual EKVStatus SetVideoSource_Component(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource_Component(VLK4VideoSource& source);
    virtual EKVStatus SetVideoSource_Composite(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource_Composite(VLK4VideoSource& source);
};
