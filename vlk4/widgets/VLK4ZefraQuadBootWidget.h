#pragma once

#include "vlk4/widgets/VLK4ZefraBootWidget.h"

// The Zefra Quad's boot FPGA: two media slots with status LEDs, power and presence, the fan's safe
// voltage override and over-voltage flag, and the LCD and power-LED brightness. Its power supply is
// always reported active.
class VLK4ZefraQuadBootWidget : public VLK4ZefraBootWidget
{
public:
    VLK4ZefraQuadBootWidget();

    EKVStatus BuildRegisterIndex() override;

    EKVStatus ReadKeyPadState(unsigned short& state) override;
    EKVStatus ReadKeyPadChange(unsigned short& change) override;
    EKVStatus GetProductID(unsigned& id) override;
    EKVStatus GetPSActive(unsigned supply, bool& active) override;
    // Slots 1 and 2; others -2.
    EKVStatus SetSlotStatusLED(unsigned short slot, bool on) override;
    EKVStatus IsSlotPresent(unsigned short slot, bool& present) override;
    EKVStatus SetSlotPower(unsigned short slot, bool on) override;
    EKVStatus GetPowerOvervoltForFan(bool& overvolt) override;
    EKVStatus SetFanSafeVoltOverride(bool on) override;
    EKVStatus GetFanSafeVoltOverride(bool& on) override;

    // 0 to 15; more becomes 15.
    EKVStatus SetLCDIntensity(unsigned short intensity);
    EKVStatus GetLCDIntensity(unsigned short& intensity);
    EKVStatus SetPowerLEDIntensity(unsigned short intensity);
    EKVStatus GetPowerLEDIntensity(unsigned short& intensity);
};
