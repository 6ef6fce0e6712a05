/*
 * Serves the Zefra Rack's keypad, product id and two power supplies from boot registers, and
 * answers the remaining boot operations without the device. Slot operations fail, while the fan
 * operations succeed with fixed results, so callers shared with other boards can still use the fan
 * calls.
 */
#include "vlk4/widgets/VLK4ZefraRackBootWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4ZefraRackBootWidget::VLK4ZefraRackBootWidget() : VLK4ZefraBootWidget(VLK4_Feature_ZefraRackBootWidget) {}

EKVStatus VLK4ZefraRackBootWidget::ReadKeyPadState(unsigned short& state)
{
    return ReadShort(cKeyPadState, state);
}

EKVStatus VLK4ZefraRackBootWidget::ReadKeyPadChange(unsigned short& change)
{
    return ReadShort(cKeyPadChange, change);
}

EKVStatus VLK4ZefraRackBootWidget::GetProductID(unsigned& id)
{
    return ReadProductID(id);
}

// The supplies are bits 5 and 6 of word 5. Any other number gives an out-of-range status and
// leaves the output alone.
EKVStatus VLK4ZefraRackBootWidget::GetPSActive(unsigned supply, bool& active)
{
    switch (supply)
    {
    case 1:
        return ReadFlag(cPowerSupply1Active, active);
    case 2:
        return ReadFlag(cPowerSupply2Active, active);
    default:
        return EKV_STATUS_OUT_OF_RANGE;
    }
}

EKVStatus VLK4ZefraRackBootWidget::SetSlotStatusLED(unsigned short, bool)
{
    return EKV_STATUS_FAILED;
}

// The output is not written, unlike the Quad's answer for an unknown slot, so the status must be
// checked before the flag is used.
EKVStatus VLK4ZefraRackBootWidget::IsSlotPresent(unsigned short, bool&)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4ZefraRackBootWidget::SetSlotPower(unsigned short, bool)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4ZefraRackBootWidget::GetPowerOvervoltForFan(bool& overvolt)
{
    overvolt = false;
    return EKV_STATUS_SUCCESS;
}

// Success does not mean the value was kept: after a request for true, GetFanSafeVoltOverride still
// reports false. The bit that the Quad uses for the override is read on this board as supply 2's
// state.
EKVStatus VLK4ZefraRackBootWidget::SetFanSafeVoltOverride(bool)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraRackBootWidget::GetFanSafeVoltOverride(bool& on)
{
    on = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraRackBootWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ZefraRackBootRegisterIndex);
}
