/*
 * Maps the boot block's operations onto register fields, using the read, write and clamp helpers
 * inherited from the Zefra boot widget. Key pad, slot, fan and brightness calls each touch one
 * field and hand back the helper's status. Supply and over-voltage queries return constants
 * without reading a register. Callers must check the status before using an output, because
 * several outputs are left unwritten when a read fails.
 */
#include "vlk4/widgets/VLK4PemtoBootWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4PemtoBootWidget::VLK4PemtoBootWidget() : VLK4ZefraBootWidget(VLK4_Feature_PemtoBootWidget) {}

EKVStatus VLK4PemtoBootWidget::ReadKeyPadState(unsigned short& state)
{
    return ReadShort(cKeyPadState, state);
}

EKVStatus VLK4PemtoBootWidget::ReadKeyPadChange(unsigned short& change)
{
    return ReadShort(cKeyPadChange, change);
}

EKVStatus VLK4PemtoBootWidget::GetProductID(unsigned& id)
{
    return ReadProductID(id);
}

EKVStatus VLK4PemtoBootWidget::GetPSActive(unsigned, bool& active)
{
    // A constant for any supply number, so this cannot be used to detect a missing supply.
    active = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoBootWidget::SetSlotStatusLED(unsigned short slot, bool on)
{
    // Another slot number fails before any register is written.
    return slot == 1 ? WriteField(cSlot1StatusLED, on ? 1 : 0) : EKV_STATUS_FAILED;
}

EKVStatus VLK4PemtoBootWidget::IsSlotPresent(unsigned short slot, bool& present)
{
    if (slot != 1)
    {
        // The output is cleared even on this failure, so it is defined for every slot number other
        // than 1.
        present = false;
        return EKV_STATUS_FAILED;
    }
    return ReadSlotPresent(cSlot1Present, present);
}

EKVStatus VLK4PemtoBootWidget::SetSlotPower(unsigned short slot, bool on)
{
    return slot == 1 ? WriteField(cSlot1Power, on ? 1 : 0) : EKV_STATUS_FAILED;
}

EKVStatus VLK4PemtoBootWidget::GetPowerOvervoltForFan(bool& overvolt)
{
    overvolt = false;
    return EKV_STATUS_SUCCESS;
}

// Accepts either value and stores nothing, which is why GetFanSafeVoltOverride reports false even
// after a successful call with true.
EKVStatus VLK4PemtoBootWidget::SetFanSafeVoltOverride(bool)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoBootWidget::GetFanSafeVoltOverride(bool& on)
{
    on = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoBootWidget::SetFanSpeedControlPWM(unsigned short pwm)
{
    // The limit is applied by clamping, so a value that is too large is not rejected with an
    // error.
    return WriteClamped(cFanSpeedPWM, pwm, cMaxFanPWM);
}

EKVStatus VLK4PemtoBootWidget::SetLCDIntensity(unsigned short intensity)
{
    return WriteClamped(cLCDIntensity, intensity, cMaxIntensity);
}

EKVStatus VLK4PemtoBootWidget::GetLCDIntensity(unsigned short& intensity)
{
    return ReadShort(cLCDIntensity, intensity);
}

EKVStatus VLK4PemtoBootWidget::SetPowerLEDIntensity(unsigned short intensity)
{
    return WriteClamped(cPowerLEDIntensity, intensity, cMaxIntensity);
}

EKVStatus VLK4PemtoBootWidget::GetPowerLEDIntensity(unsigned short& intensity)
{
    return ReadShort(cPowerLEDIntensity, intensity);
}

EKVStatus VLK4PemtoBootWidget::IsFanActive(bool& active)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cFanActive, value);
    // active keeps the caller's earlier value on any other status; IsFanStopped treats its output
    // the same way.
    if (status == EKV_STATUS_SUCCESS)
    {
        active = value != 0;
    }
    return status;
}

EKVStatus VLK4PemtoBootWidget::IsFanStopped(bool& stopped)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cFanStopped, value);
    if (status == EKV_STATUS_SUCCESS)
    {
        stopped = value != 0;
    }
    return status;
}

EKVStatus VLK4PemtoBootWidget::GetFanTachometerCount(unsigned short& count)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cFanTachometer, value);
    if (status == EKV_STATUS_SUCCESS)
    {
        // The field is read as a full unsigned and narrowed to the 16-bit count the caller
        // expects.
        count = static_cast<unsigned short>(value);
    }
    return status;
}

EKVStatus VLK4PemtoBootWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4PemtoBootRegisterIndex);
}
