#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RawCalibrationData.h"

// Holds a black and a saturation level and reads back what the hardware gathers against them: how many
// samples reached each, and a 34-bit sum per Bayer colour.
class VLK4RawCalibrationWidget : public VLK4FeatureWidget
{
public:
    VLK4RawCalibrationWidget();

    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetBlackLevel(unsigned level);
    virtual EKVStatus GetBlackLevel(unsigned& level);
    virtual EKVStatus SetSaturationLevel(unsigned level);
    virtual EKVStatus GetSaturationLevel(unsigned& level);
    // Eight separate reads: the hardware may move on between them.
    virtual EKVStatus GetRawCalibrationData(VLK4RawCalibrationData& data);
};
