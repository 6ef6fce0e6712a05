/*
 * Maps the Zefra Quad's boot operations onto the shared boot fields, choosing a field by slot
 * number where there are two. Reads and writes go through the base class helpers, whose status is
 * returned unchanged. Only the power-supply query is answered without the device. The block has to
 * be initialised before the register operations are used.
 */
#include "vlk4/widgets/VLK4ZefraQuadBootWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

VLK4ZefraQuadBootWidget::VLK4ZefraQuadBootWidget() : VLK4ZefraBootWidget(VLK4_Feature_ZefraQuadBootWidget) {}

EKVStatus VLK4ZefraQuadBootWidget::ReadKeyPadState(unsigned short& state)
{
    return ReadShort(cKeyPadState, state);
}

EKVStatus VLK4ZefraQuadBootWidget::ReadKeyPadChange(unsigned short& change)
{
    return ReadShort(cKeyPadChange, change);
}

EKVStatus VLK4ZefraQuadBootWidget::GetProductID(unsigned& id)
{
    return ReadProductID(id);
}

// The supply number is ignored, so even 0 or 9 reports success and active.
EKVStatus VLK4ZefraQuadBootWidget::GetPSActive(unsigned, bool& active)
{
    active = true;
    return EKV_STATUS_SUCCESS;
}

// Slots count from 1, and their LED bits run downwards: bit 14 of word 5 for slot 1, bit 13 for
// slot 2. A slot of 0 or 3 fails before any register access.
EKVStatus VLK4ZefraQuadBootWidget::SetSlotStatusLED(unsigned short slot, bool on)
{
    switch (slot)
    {
    case 1:
        return WriteField(cSlot1StatusLED, on ? 1 : 0);
    case 2:
        return WriteField(cSlot2StatusLED, on ? 1 : 0);
    default:
        return EKV_STATUS_FAILED;
    }
}

EKVStatus VLK4ZefraQuadBootWidget::IsSlotPresent(unsigned short slot, bool& present)
{
    switch (slot)
    {
    case 1:
        return ReadSlotPresent(cSlot1Present, present);
    case 2:
        return ReadSlotPresent(cSlot2Present, present);
    default:
        // An unknown slot clears the output as well as failing, whereas a failed register read
        // leaves the caller's old value.
        present = false;
        return EKV_STATUS_FAILED;
    }
}

// The power bits share word 5 with the status LEDs and the fan override: bit 10 for slot 1, bit 9
// for slot 2. The field mask keeps each request to its own bit.
EKVStatus VLK4ZefraQuadBootWidget::SetSlotPower(unsigned short slot, bool on)
{
    switch (slot)
    {
    case 1:
        return WriteField(cSlot1Power, on ? 1 : 0);
    case 2:
        return WriteField(cSlot2Power, on ? 1 : 0);
    default:
        return EKV_STATUS_FAILED;
    }
}

EKVStatus VLK4ZefraQuadBootWidget::GetPowerOvervoltForFan(bool& overvolt)
{
    return ReadFlag(cPowerOvervoltForFan, overvolt);
}

EKVStatus VLK4ZefraQuadBootWidget::SetFanSafeVoltOverride(bool on)
{
    return WriteField(cFanSafeVoltOverride, on ? 1 : 0);
}

EKVStatus VLK4ZefraQuadBootWidget::GetFanSafeVoltOverride(bool& on)
{
    return ReadFlag(cFanSafeVoltOverride, on);
}

// The LCD level occupies bits 15-12 of word 4 and the power LED bits 11-8, so the two are set
// separately within one register. Clamping makes 200 the full brightness of 15.
EKVStatus VLK4ZefraQuadBootWidget::SetLCDIntensity(unsigned short intensity)
{
    return WriteClamped(cLCDIntensity, intensity, cMaxIntensity);
}

EKVStatus VLK4ZefraQuadBootWidget::GetLCDIntensity(unsigned short& intensity)
{
    return ReadShort(cLCDIntensity, intensity);
}

EKVStatus VLK4ZefraQuadBootWidget::SetPowerLEDIntensity(unsigned short intensity)
{
    return WriteClamped(cPowerLEDIntensity, intensity, cMaxIntensity);
}

EKVStatus VLK4ZefraQuadBootWidget::GetPowerLEDIntensity(unsigned short& intensity)
{
    return ReadShort(cPowerLEDIntensity, intensity);
}

// GetNumberOfRegisters calls this while the index is empty. The table is the Quad's own, and the
// video source map passed along comes from Initialize.
EKVStatus VLK4ZefraQuadBootWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ZefraQuadBootRegisterIndex);
}
