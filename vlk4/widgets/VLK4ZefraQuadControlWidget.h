#pragma once

#include "vlk4/widgets/VLK4ZefraControlWidget.h"

// The Zefra Quad's control block: the die temperature in whole degrees with its alarm, the two memory
// PHYs and the frame aperture's base address; the board reports no supply readings.
class VLK4ZefraQuadControlWidget : public VLK4ZefraControlWidget
{
public:
    VLK4ZefraQuadControlWidget();

    EKVStatus BuildRegisterIndex() override;

    EKVStatus GetDieTemp(float& degrees) override;
    // 0.0 without touching the device.
    EKVStatus GetVccInt(float& volts) override;
    EKVStatus GetVccAux(float& volts) override;
    EKVStatus GetVccExt(float& volts) override;
    EKVStatus GetAlarmTemp(bool& alarm) override;
    // False without touching the device.
    EKVStatus GetAlarmVccInt(bool& alarm) override;
    EKVStatus GetAlarmVccAux(bool& alarm) override;
    EKVStatus GetAlarmVccExt(bool& alarm) override;
    // The raw field is the temperature in degrees.
    float DecodeDieTemp(unsigned raw) override;
    float DecodeVoltage(unsigned raw) override;
    EKVStatus GetC0DDRPhyStatus(bool& ready) override;
    EKVStatus GetC1DDRPhyStatus(bool& ready) override;
    // 85, 83 and 81 degrees.
    EKVStatus GetZefraOvertempShutdownThreshold(float& degrees) override;
    EKVStatus GetZefraOvertempAlarmUpperThreshold(float& degrees) override;
    EKVStatus GetZefraOvertempAlarmLowerThreshold(float& degrees) override;

    EKVStatus SetFrameApertureBaseAddress(unsigned address);
    EKVStatus GetFrameApertureBaseAddress(unsigned& address);

protected:
    // For a board whose control block is this one placed by another feature.
    explicit VLK4ZefraQuadControlWidget(_VLK4Feature controlFeature);
};
