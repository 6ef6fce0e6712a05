#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

enum VLK4BayerFramerMode
{
    VLK4_BayerFramerMode_Canon = 1,
    VLK4_BayerFramerMode_EKV = 2,
};

// Frames incoming RAW sensor data for capture: told a line's active and total width and where, from the
// line's timing reference, the sensor picture's edge pixels lie, the hardware cuts the picture out.
class VLK4BayerFramerWidget : public VLK4FeatureWidget
{
public:
    VLK4BayerFramerWidget();

    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetFramerMode(VLK4BayerFramerMode mode);
    virtual EKVStatus GetFramerMode(VLK4BayerFramerMode& mode);
    virtual EKVStatus SetHorizontalWidth(unsigned active, unsigned total);
    virtual EKVStatus GetHorizontalWidth(unsigned& active, unsigned& total);
    virtual EKVStatus SetLeftEdgePixelOffset(unsigned offset);
    virtual EKVStatus GetLeftEdgePixelOffset(unsigned& offset);
    virtual EKVStatus SetRightEdgePixelOffset(unsigned offset);
    virtual EKVStatus GetRightEdgePixelOffset(unsigned& offset);
    virtual EKVStatus SetEdgePixelCount(unsigned count);
    virtual EKVStatus GetEdgePixelCount(unsigned& count);
    // The dual-link input that feeds this framer, from the device's features alone; always 2.
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);
};
