#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/device/VLK4Scaler1DCT.h"

// The 4K scaler of a Trivak Ultra expansion board: four one-dimensional scaler cores (LH, RH, TH, BH),
// each at its processor offset from the block. Configuration, coefficients and sequencing come with the
// block's full build-out.
class VLK4Scaler4kWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cCoreCount = 4;

    VLK4Scaler4kWidget();

    // Also places the four cores: -12 when the processor offsets, sub-pixel bits or taps have fewer than
    // four values; a core's failure is returned.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    virtual VLK4Scaler1DCT* GetLHScaler();
    virtual VLK4Scaler1DCT* GetRHScaler();
    virtual VLK4Scaler1DCT* GetTHScaler();
    virtual VLK4Scaler1DCT* GetBHScaler();

private:
    VLK4Scaler1DCT mCores[cCoreCount];
};
