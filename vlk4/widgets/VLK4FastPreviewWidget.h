#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/widgets/VLK4BayerColorPhase.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// Turns the RAW Bayer stream into a quick preview picture; it needs the Bayer colour phase and whether a
// quad's two greens are averaged. Its video configuration lives in the driver's virtual registers.
class VLK4FastPreviewWidget : public VLK4FeatureWidget
{
public:
    VLK4FastPreviewWidget();

    // The base's placement, and -12 as well when the device does not place the virtual registers.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetColorPhase(VLK4BayerColorPhase phase);
    virtual EKVStatus GetColorPhase(VLK4BayerColorPhase& phase);
    virtual EKVStatus SetGreenAverage(bool average);
    virtual EKVStatus GetGreenAverage(bool& average);

private:
    VLK4VideoConfiguration mConfiguration;
};
