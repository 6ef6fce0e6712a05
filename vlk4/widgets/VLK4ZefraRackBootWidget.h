#pragma once

#include "vlk4/widgets/VLK4ZefraBootWidget.h"

// The Zefra Rack's boot FPGA: the keypad, the product id and its two power supplies; the rack has no
// media slots and no fan controls of its own here.
class VLK4ZefraRackBootWidget : public VLK4ZefraBootWidget
{
public:
    VLK4ZefraRackBootWidget();

    EKVStatus BuildRegisterIndex() override;

    EKVStatus ReadKeyPadState(unsigned short& state) override;
    EKVStatus ReadKeyPadChange(unsigned short& change) override;
    EKVStatus GetProductID(unsigned& id) override;
    // Supplies 1 and 2; others -4.
    EKVStatus GetPSActive(unsigned supply, bool& active) override;
    // No slots: -2.
    EKVStatus SetSlotStatusLED(unsigned short slot, bool on) override;
    EKVStatus IsSlotPresent(unsigned short slot, bool& present) override;
    EKVStatus SetSlotPower(unsigned short slot, bool on) override;
    // Never over-voltage; the override is neither kept nor set.
    EKVStatus GetPowerOvervoltForFan(bool& overvolt) override;
    EKVStatus SetFanSafeVoltOverride(bool on) override;
    EKVStatus GetFanSafeVoltOverride(bool& on) override;
};
