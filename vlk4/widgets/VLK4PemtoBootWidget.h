#pragma once

#include "vlk4/widgets/VLK4ZefraBootWidget.h"

// The Pemto camera body's boot FPGA: one media slot, the fan's speed control and status, and the LCD and
// power-LED brightness. Its power supply is always reported active.
class VLK4PemtoBootWidget : public VLK4ZefraBootWidget
{
public:
    VLK4PemtoBootWidget();

    EKVStatus BuildRegisterIndex() override;

    EKVStatus ReadKeyPadState(unsigned short& state) override;
    EKVStatus ReadKeyPadChange(unsigned short& change) override;
    EKVStatus GetProductID(unsigned& id) override;
    EKVStatus GetPSActive(unsigned supply, bool& active) override;
    // Slot 1 only; others -2.
    EKVStatus SetSlotStatusLED(unsigned short slot, bool on) override;
    EKVStatus IsSlotPresent(unsigned short slot, bool& present) override;
    EKVStatus SetSlotPower(unsigned short slot, bool on) override;
    // Never over-voltage; the override is neither kept nor set.
    EKVStatus GetPowerOvervoltForFan(bool& overvolt) override;
    EKVStatus SetFanSafeVoltOverride(bool on) override;
    EKVStatus GetFanSafeVoltOverride(bool& on) override;
    // 0 to 31; more becomes 31.
    EKVStatus SetFanSpeedControlPWM(unsigned short pwm) override;

    // 0 to 15; more becomes 15.
    EKVStatus SetLCDIntensity(unsigned short intensity);
    EKVStatus GetLCDIntensity(unsigned short& intensity);
    EKVStatus SetPowerLEDIntensity(unsigned short intensity);
    EKVStatus GetPowerLEDIntensity(unsigned short& intensity);
    // Each output only when the read returns exactly 2.
    EKVStatus IsFanActive(bool& active);
    EKVStatus IsFanStopped(bool& stopped);
    EKVStatus GetFanTachometerCount(unsigned short& count);
};
