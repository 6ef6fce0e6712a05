#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4HDMI4kVideoMap.h"

// The expansion stage in front of the Trivak Ultra's 4K HDMI transmitter: the sample map of the
// transmitter's input bus and single-link or quad (four-quadrant) frames.
class VLK4HDMI4kOutExpWidget : public VLK4FeatureWidget
{
public:
    VLK4HDMI4kOutExpWidget();

    // -12 also without the device's virtual register base.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // -11 for a value outside the enumeration.
    virtual EKVStatus SetVideoMap(VLK4HDMI4kVideoMap map);
    // -2 for the field value that names no map.
    virtual EKVStatus GetVideoMap(VLK4HDMI4kVideoMap& map);
    virtual EKVStatus SetQuadMode(bool quad);
    virtual EKVStatus GetQuadMode(bool& quad);
};
