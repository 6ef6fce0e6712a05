#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The boot FPGA of the Zefra recorders and the Pemto camera body, which carries the user-facing hardware:
// keypad, LCD and power-LED brightness, media slot LEDs, power and presence, power-supply status and the
// fan. Each board's block implements the operations as its hardware has them; its registers lie on the
// local bus (CS3RegisterBase plus the board's boot feature), which only the device processor's tables
// place.
class VLK4ZefraBootWidget : public VLK4FeatureWidget
{
public:
    virtual EKVStatus ReadKeyPadState(unsigned short& state) = 0;
    virtual EKVStatus ReadKeyPadChange(unsigned short& change) = 0;
    virtual EKVStatus GetProductID(unsigned& id) = 0;
    virtual EKVStatus GetPSActive(unsigned supply, bool& active) = 0;
    virtual EKVStatus SetSlotStatusLED(unsigned short slot, bool on) = 0;
    virtual EKVStatus IsSlotPresent(unsigned short slot, bool& present) = 0;
    virtual EKVStatus SetSlotPower(unsigned short slot, bool on) = 0;
    virtual EKVStatus GetPowerOvervoltForFan(bool& overvolt) = 0;
    virtual EKVStatus SetFanSafeVoltOverride(bool on) = 0;
    virtual EKVStatus GetFanSafeVoltOverride(bool& on) = 0;
    // A board without fan speed control: -2.
    virtual EKVStatus SetFanSpeedControlPWM(unsigned short pwm);

protected:
    // A bit field of a boot register: word offset from the block's base, lowest bit and width.
    struct Field
    {
        unsigned word;
        unsigned shift;
        unsigned width;
    };

    static constexpr Field cKeyPadState = {2, 0, 16};
    static constexpr Field cKeyPadChange = {3, 0, 16};
    static constexpr Field cLCDIntensity = {4, 12, 4};
    static constexpr Field cPowerLEDIntensity = {4, 8, 4};
    static constexpr Field cSlot1StatusLED = {5, 14, 1};
    static constexpr Field cSlot2StatusLED = {5, 13, 1};
    static constexpr Field cSlot1Power = {5, 10, 1};
    static constexpr Field cSlot2Power = {5, 9, 1};
    static constexpr Field cFanSafeVoltOverride = {5, 6, 1};
    static constexpr Field cPowerSupply1Active = {5, 5, 1};
    static constexpr Field cPowerSupply2Active = {5, 6, 1};
    static constexpr Field cFanSpeedPWM = {8, 0, 5};
    static constexpr Field cFanTachometer = {9, 0, 8};
    static constexpr Field cFanActive = {9, 14, 1};
    static constexpr Field cFanStopped = {9, 15, 1};
    static constexpr Field cPowerOvervoltForFan = {10, 3, 1};
    static constexpr Field cSlot1Present = {11, 0, 2};
    static constexpr Field cSlot2Present = {11, 2, 2};
    static constexpr Field cProductIDLow = {50, 0, 16};
    static constexpr Field cProductIDHigh = {51, 0, 16};
    static constexpr unsigned cMaxIntensity = 15;
    static constexpr unsigned cMaxFanPWM = 31;

    explicit VLK4ZefraBootWidget(_VLK4Feature bootFeature);

    // The value leaves the output alone when the read fails.
    EKVStatus ReadField(const Field& field, unsigned& value);
    EKVStatus WriteField(const Field& field, unsigned value);
    EKVStatus ReadFlag(const Field& field, bool& flag);
    EKVStatus ReadShort(const Field& field, unsigned short& value);
    // Low half from register 50, high half from 51; the output only when both reads succeed.
    EKVStatus ReadProductID(unsigned& id);
    // A slot present has both of its presence bits set.
    EKVStatus ReadSlotPresent(const Field& field, bool& present);
    // Values above the field's top become the top.
    EKVStatus WriteClamped(const Field& field, unsigned value, unsigned top);
};
