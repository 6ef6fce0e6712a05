/*
 * Gives typed access to five register words counted from mRegisterOffset: strobe and scan mode,
 * debug output, debug input, field counters and FPGA version. Setters turn their argument into a
 * field code and write it through the register cache, and getters read the field back, so the
 * object itself keeps no copy of the state. The LEDs and the ping bits are two views of the same
 * debug output word, and both go through PingBit.
 */
#include "vlk4/widgets/VLK4HardwareRegistersWidget.h"

#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
constexpr VLK4RegisterField cStrobeMode = {0, 0, 4};
constexpr VLK4RegisterField cProgressive = {0, 4, 1};
constexpr unsigned cDebugOut = 1;
constexpr VLK4RegisterField cDebugIn = VLK4WholeRegister(2);
constexpr unsigned cDebugCounters = 3;
constexpr unsigned cFpgaVersion = 4;

constexpr unsigned cPingBits = 32;

// Codes of the four-bit strobe field; the codes 3 to 15 have no meaning here and GetRegisterSync
// reports them as no sync.
constexpr unsigned cStrobeNextField = 0;
constexpr unsigned cStrobeNextFrame = 1;
constexpr unsigned cStrobeImmediate = 2;

constexpr VLK4RegisterField PingBit(unsigned bit)
{
    return {cDebugOut, bit, 1};
}

// LED ids map to ping bits 0 to 2, so SetPing(1, true) sets the same bit that GetLED reports for
// LED2.
constexpr VLK4RegisterField LEDBit(VLK4HardwareRegistersLEDID led)
{
    switch (led)
    {
    case VLK4_HardwareRegistersLEDID_LED2:
        return PingBit(1);
    case VLK4_HardwareRegistersLEDID_LED3:
        return PingBit(2);
    default:
        return PingBit(0);
    }
}
} // namespace

VLK4HardwareRegistersWidget::VLK4HardwareRegistersWidget()
    : VLK4FeatureWidget(VLK4_Feature_HardwareRegistersWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4HardwareRegistersWidget::SetProgressiveMode(VLK4HardwareRegistersProgressiveMode mode)
{
    return cProgressive.Write(mpRegisterCache, mRegisterOffset,
                              mode == VLK4_HardwareRegistersProgressiveMode_Progressive ? 1u : 0u);
}

EKVStatus VLK4HardwareRegistersWidget::GetProgressiveMode(VLK4HardwareRegistersProgressiveMode& mode)
{
    unsigned value = 0;
    const EKVStatus status = cProgressive.Read(mpRegisterCache, mRegisterOffset, value);
    // Stricter than the ping getters: a positive status other than success also counts as a failed
    // read here. The mode is assigned on both paths, if only to Unknown.
    if (status != EKV_STATUS_SUCCESS)
    {
        mode = VLK4_HardwareRegistersProgressiveMode_Unknown;
        return status;
    }
    mode = value != 0 ? VLK4_HardwareRegistersProgressiveMode_Progressive
                      : VLK4_HardwareRegistersProgressiveMode_Interlaced;
    return status;
}

EKVStatus VLK4HardwareRegistersWidget::SetLED(VLK4HardwareRegistersLEDID led,
                                              VLK4HardwareRegistersLEDControl control)
{
    // Anything but On clears the bit, so writing back an Unknown from a failed GetLED switches the
    // LED off.
    return LEDBit(led).Write(mpRegisterCache, mRegisterOffset,
                             control == VLK4_HardwareRegistersLEDControl_On ? 1u : 0u);
}

EKVStatus VLK4HardwareRegistersWidget::GetLED(VLK4HardwareRegistersLEDID led,
                                              VLK4HardwareRegistersLEDControl& control)
{
    unsigned value = 0;
    const EKVStatus status = LEDBit(led).Read(mpRegisterCache, mRegisterOffset, value);
    if (status != EKV_STATUS_SUCCESS)
    {
        control = VLK4_HardwareRegistersLEDControl_Unknown;
        return status;
    }
    control = value != 0 ? VLK4_HardwareRegistersLEDControl_On : VLK4_HardwareRegistersLEDControl_Off;
    return status;
}

EKVStatus VLK4HardwareRegistersWidget::SetPing(unsigned char bit, bool on)
{
    if (bit >= cPingBits)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return PingBit(bit).Write(mpRegisterCache, mRegisterOffset, on ? 1u : 0u);
}

EKVStatus VLK4HardwareRegistersWidget::GetPing(unsigned char bit, bool& on)
{
    if (bit >= cPingBits)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned value = 0;
    const EKVStatus status = PingBit(bit).Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        on = value != 0;
    }
    return status;
}

// Reads the bit with GetPing and writes its inverse with SetPing. A bit of 32 or more is refused
// by the read, so the write is not reached.
EKVStatus VLK4HardwareRegistersWidget::TogglePing(unsigned char bit)
{
    bool on = false;
    const EKVStatus status = GetPing(bit, on);
    if (status <= 0)
    {
        return status;
    }
    return SetPing(bit, !on);
}

EKVStatus VLK4HardwareRegistersWidget::GetDebugData(unsigned& data)
{
    return cDebugIn.Read(mpRegisterCache, mRegisterOffset, data);
}

// Extracts one of the four 8-bit field counters packed in word 3. With 0x11223344 there, VP1 input
// (shift 24) is 0x11, VP1 output 0x22, VP2 input 0x33 and VP2 output 0x44. Each counter getter
// makes its own read, so values from successive calls need not belong to the same moment.
EKVStatus VLK4HardwareRegistersWidget::ReadByte(unsigned shift, unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status =
        VLK4RegisterField{cDebugCounters, shift, 8}.Read(mpRegisterCache, mRegisterOffset, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4HardwareRegistersWidget::GetVP1InputFieldCounter(unsigned char& count)
{
    return ReadByte(24, count);
}

EKVStatus VLK4HardwareRegistersWidget::GetVP1OutputFieldCounter(unsigned char& count)
{
    return ReadByte(16, count);
}

EKVStatus VLK4HardwareRegistersWidget::GetVP2InputFieldCounter(unsigned char& count)
{
    return ReadByte(8, count);
}

EKVStatus VLK4HardwareRegistersWidget::GetVP2OutputFieldCounter(unsigned char& count)
{
    return ReadByte(0, count);
}

EKVStatus VLK4HardwareRegistersWidget::GetFpgaBitfileVersion(unsigned char& major, unsigned char& minor,
                                                             unsigned char& revision)
{
    unsigned word = 0;
    const EKVStatus status = VLK4WholeRegister(cFpgaVersion).Read(mpRegisterCache, mRegisterOffset, word);
    if (status > 0)
    {
        // The casts keep the low eight bits of each shift, so 0x00020A05 gives 2, 10 and 5, and
        // bits 24 to 31 are ignored.
        major = static_cast<unsigned char>(word >> 16);
        minor = static_cast<unsigned char>(word >> 8);
        revision = static_cast<unsigned char>(word);
    }
    return status;
}

EKVStatus VLK4HardwareRegistersWidget::SetRegisterSync(VLK4RegisterSync sync)
{
    // Next frame is the starting choice, so no sync and any unlisted mode fall to it; None written
    // here therefore reads back as Frame.
    unsigned strobe = cStrobeNextFrame;
    if (sync == VLK4_RegisterSync_Field)
    {
        strobe = cStrobeNextField;
    }
    else if (sync == VLK4_RegisterSync_Immediate)
    {
        strobe = cStrobeImmediate;
    }
    return cStrobeMode.Write(mpRegisterCache, mRegisterOffset, strobe);
}

EKVStatus VLK4HardwareRegistersWidget::GetRegisterSync(VLK4RegisterSync& sync)
{
    unsigned strobe = 0;
    const EKVStatus status = cStrobeMode.Read(mpRegisterCache, mRegisterOffset, strobe);
    // Set before the status check so that a failed read and the unlisted strobe codes both leave a
    // defined result.
    sync = VLK4_RegisterSync_None;
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    switch (strobe)
    {
    case cStrobeNextFrame:
        sync = VLK4_RegisterSync_Frame;
        break;
    case cStrobeNextField:
        sync = VLK4_RegisterSync_Field;
        break;
    case cStrobeImmediate:
        sync = VLK4_RegisterSync_Immediate;
        break;
    default:
        break;
    }
    return status;
}

EKVStatus VLK4HardwareRegistersWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HardwareRegistersRegisterIndex);
}
