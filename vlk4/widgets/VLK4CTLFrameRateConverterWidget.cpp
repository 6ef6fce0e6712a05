/*
 * Controls a frame-rate converter module through a register cache, on two paths. Words 56 to 62
 * hold direct controls and status that are read or written in one step, without the bridge lock.
 * Words 0 and 1 form the bridge to the module's own 16-bit registers: WriteSPIRegister and
 * ReadSPIRegister put a sub-address in word 0 and move data through word 1. Since those two words
 * are shared state, the methods that touch them hold mBridgeLock for their whole sequence.
 * Constant tables translate between video formats and module codes, and callers take a status
 * above zero as success.
 */
#include "vlk4/widgets/VLK4CTLFrameRateConverterWidget.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/common/VLK4VideoStandardInfo.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// Word 0, "ControlAndAddress", and word 1, "SPIData".
constexpr VLK4RegisterField cSubAddress = {0, 0, 8};
constexpr VLK4RegisterField cDisableSPIRead = {0, 16, 1};
// The two busy bits are plain shifts rather than fields because WaitNotBusy builds a one-bit field
// of word 0 from the shift it is given.
constexpr unsigned cWriteBusyShift = 20;
constexpr unsigned cSPIBusyShift = 22;
constexpr VLK4RegisterField cResetSPI = {0, 24, 1};
constexpr VLK4RegisterField cWriteData = {1, 0, 16};
constexpr VLK4RegisterField cReadData = {1, 16, 16};
constexpr VLK4RegisterField cUnlockStretch = {56, 0, 8};
// A set bit means unlocked: GetVideoUnlockedStatus passes it on without inverting it.
constexpr VLK4RegisterField cLockStatus = {56, 16, 1};
constexpr VLK4RegisterField cGreenFrameStatus = {56, 20, 1};
constexpr VLK4RegisterField cGreenFrameDetectEnable = {56, 21, 1};
constexpr VLK4RegisterField cInputScan = {57, 0, 1};
constexpr VLK4RegisterField cModuleID = {58, 0, 3};
constexpr VLK4RegisterField cHorizontalOffset = {59, 0, 14};
constexpr VLK4RegisterField cVerticalOffset = {60, 0, 14};
constexpr VLK4RegisterField cOutputFormat = {61, 0, 7};
constexpr VLK4RegisterField cBypass = {62, 0, 1};

constexpr unsigned cBusyReads = 10;
// The largest count the eight bits of cUnlockStretch can hold; 256 would need a ninth.
constexpr unsigned cMaxUnlockStretch = 255;
constexpr unsigned short cWholeRegister = 0xFFFF;
constexpr int32_t cResetSleepMs = 250;

// The module's registers behind the bridge and the bits the block uses.
constexpr unsigned char cModuleRevision = 0;
constexpr unsigned char cModuleInputStatus = 1;
constexpr unsigned char cModuleOutputStatus = 2;
constexpr unsigned char cModuleOutputFormat = 3;
constexpr unsigned char cModuleSecondOutputFormat = 4;
constexpr unsigned char cModuleModes = 5;
constexpr unsigned char cModuleDetailEnhancement = 6;
// The format code takes bits 0 to 5 of module registers 1, 3 and 4. Higher bits there carry other
// flags, so writes of a code must be masked with this.
constexpr unsigned short cFormatCodeMask = 0x3F;
constexpr unsigned short cInputPresentBit = 7;
constexpr unsigned short cInputTransportMask = 0x300;
constexpr unsigned short cInputTransportShift = 8;
// Both reset bits share module register 3 with the output format code, so a reset and a format
// change must each keep the other's bits.
constexpr unsigned short cSdiReceiverResetBit = 14;
constexpr unsigned short cConverterResetBit = 15;
constexpr unsigned short cTestPatternBit = 8;
constexpr unsigned short cFreeRunBit = 0;
constexpr unsigned short cPsFBit = 8;
constexpr unsigned short cDetailEnhancementDefault = 66;

// The settings of a row feed both halves of SetOutputVideoFormat: the frame rate and standard
// codes go to the FPGA word, the two format codes to module registers 3 and 4.
struct OutputRow
{
    VLK4VideoFormat format;
    frcOutput_t settings;
};

// The 23.98 and 24 rows share module code 25 and differ only in the frame rate code, 7 against 6,
// so the module code alone cannot tell them apart.
constexpr OutputRow cOutputForVLK4Format[] = {
    {VLK4_VideoFormat_1280x720p_5000, {8, 1, 12, 12}},  {VLK4_VideoFormat_1280x720p_5994, {2, 1, 8, 8}},
    {VLK4_VideoFormat_1920x1080p_5000, {8, 4, 28, 28}}, {VLK4_VideoFormat_1920x1080p_5994, {2, 4, 24, 24}},
    {VLK4_VideoFormat_1920x1080p_2398, {7, 4, 25, 25}}, {VLK4_VideoFormat_1920x1080p_2400, {6, 4, 25, 25}},
    {VLK4_VideoFormat_1920x1080p_2997, {4, 4, 26, 26}}, {VLK4_VideoFormat_1920x1080p_2500, {5, 4, 29, 29}},
};

struct ModuleCodeRow
{
    uint16_t code;
    VLK4VideoFormat format;
};

// Code 0 is a real entry, 720x486i, so a register that reads zero still decodes to a format. Code
// 25 decodes to 1080p 24, also when 23.98 was the format set.
constexpr ModuleCodeRow cFormatForModuleCode[] = {
    {0, VLK4_VideoFormat_720x486i_2997},      {4, VLK4_VideoFormat_720x576i_2500},
    {8, VLK4_VideoFormat_1280x720p_5994},     {12, VLK4_VideoFormat_1280x720p_5000},
    {16, VLK4_VideoFormat_1920x1080i_2997},   {20, VLK4_VideoFormat_1920x1080i_2500},
    {24, VLK4_VideoFormat_1920x1080p_5994},   {25, VLK4_VideoFormat_1920x1080p_2400},
    {26, VLK4_VideoFormat_1920x1080p_2997},   {28, VLK4_VideoFormat_1920x1080p_5000},
    {29, VLK4_VideoFormat_1920x1080p_2500},   {49, VLK4_VideoFormat_1920x1080psf_2400},
    {50, VLK4_VideoFormat_1920x1080psf_2997}, {53, VLK4_VideoFormat_1920x1080psf_2500},
};

// The module's input transport field 0 to 3.
constexpr VLK4CTLFrameRateConverterSdiTransport cTransportForField[] = {
    VLK4_CTLFrameRateConverterSdiTransport_1, VLK4_CTLFrameRateConverterSdiTransport_2,
    VLK4_CTLFrameRateConverterSdiTransport_4, VLK4_CTLFrameRateConverterSdiTransport_3};

// The shift is done in unsigned and cut back to 16 bits, so bit 15 gives 0x8000 and bit 8 gives
// 0x100.
constexpr unsigned short Bit(unsigned short bit)
{
    return static_cast<unsigned short>(1u << bit);
}

} // namespace

VLK4CTLFrameRateConverterWidget::VLK4CTLFrameRateConverterWidget()
    : VLK4FeatureWidget(VLK4_Feature_CTLFrameRateConverterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mBridgeLock("CTL SPI bridge")
{
}

// Leaves bridge reads enabled from the start. WriteSPIRegister turns them off for its own duration
// and restores them only if it found them on.
EKVStatus VLK4CTLFrameRateConverterWidget::InitializeHardware()
{
    return SetSPIReadEnable(true, nullptr);
}

EKVStatus VLK4CTLFrameRateConverterWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4CTLFrameRateConverterRegisterIndex);
}

// When no row matches, settings is left as it was, so the result must be tested before it is used.
bool VLK4CTLFrameRateConverterWidget::FindOutputSettings(VLK4VideoFormat format, frcOutput_t& settings)
{
    for (const OutputRow& row : cOutputForVLK4Format)
    {
        if (row.format == format)
        {
            settings = row.settings;
            return true;
        }
    }
    return false;
}

VLK4VideoFormat VLK4CTLFrameRateConverterWidget::FormatForModuleCode(uint16_t code)
{
    for (const ModuleCodeRow& row : cFormatForModuleCode)
    {
        if (row.code == code)
        {
            return row.format;
        }
    }
    return VLK4_VideoFormat_Unknown;
}

// Puts value into the bits of mask and leaves the register's other bits alone. The bridge must be
// idle before reads are switched off, and reads stay off until the data word has gone out. The
// helpers take mBridgeLock again on the same thread, so the lock has to allow re-entry.
EKVStatus VLK4CTLFrameRateConverterWidget::WriteSPIRegister(unsigned char sub, unsigned short value,
                                                            unsigned short mask, unsigned short shift)
{
    EKVAutoLock hold(&mBridgeLock);
    EKVStatus status = SPIWaitForWriteNotBusy();
    if (status <= 0)
    {
        // A bridge that stays busy is reset for the benefit of the next access; this write is
        // given up and the status of the wait is returned.
        SPIReset();
        return status;
    }
    // Stays false if the read-enable state cannot be read. In that case the disable bit was not
    // written either, so there is nothing to restore at the end.
    bool readsWereEnabled = false;
    EKVStatus result = SetSPIReadEnable(false, &readsWereEnabled);
    if (result > 0)
    {
        result = SPIWaitForBusNotBusy();
        if (result <= 0)
        {
            SPIReset();
        }
    }
    // For PsFModeEnable(true), value 1 with shift 8 and mask 0x100 gives 0x100. If the register
    // holds 0x0041, the merge below makes it 0x0141.
    unsigned short data = static_cast<unsigned short>((value << shift) & mask);
    // A whole-register write replaces every bit, so it needs no read of the old value.
    if (result > 0 && mask != cWholeRegister)
    {
        // Without the module's current value the other bits cannot be kept: the write is abandoned
        // rather than clearing them.
        unsigned short current = 0;
        result = ReadSPIRegister(sub, current, cWholeRegister, 0);
        data = static_cast<unsigned short>(data | (current & ~mask));
    }
    if (result > 0)
    {
        // The sub-address has to be in place before the data word is written.
        result = SetSPISubaddress(sub);
    }
    if (result > 0)
    {
        result = cWriteData.Write(mpRegisterCache, mRegisterOffset, data);
        // Holds the lock until the bridge has taken the word or the ten reads are used up. The
        // caller gets the status of the data write, not of this wait.
        SPIWaitForWriteNotBusy();
    }
    // Runs after a failure too, so an abandoned write does not leave reads switched off.
    if (readsWereEnabled)
    {
        SetSPIReadEnable(true, nullptr);
    }
    return result;
}

// The lock covers both steps, since another thread changing the sub-address in between would make
// the data belong to a different register. If the sub-address write fails, value is untouched;
// after that it is assigned even when the data read fails, so callers check the status first.
EKVStatus VLK4CTLFrameRateConverterWidget::ReadSPIRegister(unsigned char sub, unsigned short& value,
                                                           unsigned short mask, unsigned short shift)
{
    EKVAutoLock hold(&mBridgeLock);
    EKVStatus status = SetSPISubaddress(sub);
    if (status <= 0)
    {
        return status;
    }
    unsigned word = 0;
    status = cReadData.Read(mpRegisterCache, mRegisterOffset, word);
    // With mask 0x300 and shift 8, a word of 0x029C gives 2.
    value = static_cast<unsigned short>((word & mask) >> shift);
    return status;
}

// Pulses the reset bit: it is set and then cleared by a second write. If the first write fails,
// the second is not attempted.
EKVStatus VLK4CTLFrameRateConverterWidget::SPIReset()
{
    EKVAutoLock hold(&mBridgeLock);
    const EKVStatus status = cResetSPI.Write(mpRegisterCache, mRegisterOffset, 1);
    if (status <= 0)
    {
        return status;
    }
    return cResetSPI.Write(mpRegisterCache, mRegisterOffset, 0);
}

EKVStatus VLK4CTLFrameRateConverterWidget::SPIWaitForWriteNotBusy()
{
    return WaitNotBusy(cWriteBusyShift);
}

EKVStatus VLK4CTLFrameRateConverterWidget::SPIWaitForBusNotBusy()
{
    return WaitNotBusy(cSPIBusyShift);
}

// Polls one bit of word 0 with no sleep between reads, so the limit is a number of reads and not a
// time.
EKVStatus VLK4CTLFrameRateConverterWidget::WaitNotBusy(unsigned shift)
{
    EKVAutoLock hold(&mBridgeLock);
    const VLK4RegisterField busy = {0, shift, 1};
    for (unsigned reads = 0; reads < cBusyReads; reads++)
    {
        unsigned bit = 0;
        const EKVStatus status = busy.Read(mpRegisterCache, mRegisterOffset, bit);
        // A failed read ends the polling at once and its status is returned; a clear bit returns
        // success, even on the tenth read.
        if (status != EKV_STATUS_SUCCESS || bit == 0)
        {
            return status;
        }
    }
    return EKV_STATUS_FAILED;
}

// Pass previous to learn the old state so that it can be put back later. If reading that state
// fails, the bit is not changed and previous is not written.
EKVStatus VLK4CTLFrameRateConverterWidget::SetSPIReadEnable(bool enable, bool* previous)
{
    EKVAutoLock hold(&mBridgeLock);
    if (previous != nullptr)
    {
        bool enabled = false;
        const EKVStatus status = GetSPIReadEnable(enabled);
        if (status <= 0)
        {
            return status;
        }
        *previous = enabled;
    }
    // The hardware bit disables reads, so enabling them writes 0.
    return cDisableSPIRead.Write(mpRegisterCache, mRegisterOffset, enable ? 0u : 1u);
}

EKVStatus VLK4CTLFrameRateConverterWidget::GetSPIReadEnable(bool& enabled)
{
    EKVAutoLock hold(&mBridgeLock);
    unsigned disabled = 0;
    const EKVStatus status = cDisableSPIRead.Read(mpRegisterCache, mRegisterOffset, disabled);
    if (status > 0)
    {
        enabled = disabled == 0;
    }
    return status;
}

EKVStatus VLK4CTLFrameRateConverterWidget::SetSPISubaddress(unsigned char sub)
{
    EKVAutoLock hold(&mBridgeLock);
    return cSubAddress.Write(mpRegisterCache, mRegisterOffset, sub);
}

// On a failed read, sub keeps the value the caller gave it.
EKVStatus VLK4CTLFrameRateConverterWidget::GetSPISubaddress(unsigned char& sub)
{
    EKVAutoLock hold(&mBridgeLock);
    unsigned value = 0;
    const EKVStatus status = cSubAddress.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        sub = static_cast<unsigned char>(value);
    }
    return status;
}

// Two settings follow from the format. A progressive transport clears both; an interlaced picture
// sets the input scan only; a progressive picture on a non-progressive transport sets the input
// scan and PsF mode.
EKVStatus VLK4CTLFrameRateConverterWidget::SetInputVideoFormat(VLK4VideoFormat format)
{
    const VLK4VideoScan scan = VLK4VideoFormatInfo::GetVideoScan(format);
    const VLK4VideoScan transportScan =
        VLK4VideoStandardInfo::GetTransportVideoScan(VLK4VideoFormatInfo::GetVideoStandard(format));
    // Whatever is not explicitly progressive on the wire is treated as interlaced.
    const bool interlacedTransport = transportScan != VLK4_VideoScan_Progressive;
    EKVStatus status = SetInputInterlacedScan(interlacedTransport);
    if (status <= 0)
    {
        return status;
    }
    // A progressive picture carried as segmented frames.
    status = PsFModeEnable(interlacedTransport && scan == VLK4_VideoScan_Progressive);
    if (status <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

// Drops the presence flag and the transport. Because code 0 decodes to 720x486i, a caller who must
// know whether there is a signal should use GetInputVideoStatus.
EKVStatus VLK4CTLFrameRateConverterWidget::GetInputVideoFormat(VLK4VideoFormat& format)
{
    VLK4CTLFrameRateConverterSdiTransport transport = VLK4_CTLFrameRateConverterSdiTransport_Unknown;
    bool present = false;
    return GetInputVideoStatus(format, transport, present);
}

// Writes the FPGA word first and then the two module registers, stopping at the first failure.
// Earlier writes are not undone, so a failure can leave the FPGA and the module on different
// formats.
EKVStatus VLK4CTLFrameRateConverterWidget::SetOutputVideoFormat(VLK4VideoFormat format)
{
    frcOutput_t settings = {};
    if (!FindOutputSettings(format, settings))
    {
        return EKV_STATUS_FAILED;
    }
    // The frame rate code takes the low four bits and the standard code the bits above. For 1080p
    // 50 that is 8 | (4 << 4) = 0x48, which fits the seven-bit field.
    const unsigned code = settings.frameRateCode | (static_cast<unsigned>(settings.standardCode) << 4);
    EKVStatus status = cOutputFormat.Write(mpRegisterCache, mRegisterOffset, code);
    if (status <= 0)
    {
        return status;
    }
    // The mask keeps the two reset bits of this register, and the test pattern bit of the next
    // one, as they are.
    status = WriteSPIRegister(cModuleOutputFormat, settings.firstFormatCode, cFormatCodeMask, 0);
    if (status <= 0)
    {
        return status;
    }
    return WriteSPIRegister(cModuleSecondOutputFormat, settings.secondFormatCode, cFormatCodeMask, 0);
}

// Decodes the first format code only, so an output set to 1080p 23.98 is reported as 1080p 24. The
// format is Unknown after a failed read or for an unmapped code.
EKVStatus VLK4CTLFrameRateConverterWidget::GetOutputVideoFormat(VLK4VideoFormat& format)
{
    format = VLK4_VideoFormat_Unknown;
    unsigned short code = 0;
    const EKVStatus status = ReadSPIRegister(cModuleOutputFormat, code, cFormatCodeMask, 0);
    if (status > 0)
    {
        format = FormatForModuleCode(code);
    }
    return status;
}

EKVStatus VLK4CTLFrameRateConverterWidget::BypassConverter(bool bypass)
{
    return cBypass.Write(mpRegisterCache, mRegisterOffset, bypass ? 1u : 0u);
}

EKVStatus VLK4CTLFrameRateConverterWidget::GetBypassConverter(bool& bypass)
{
    return ReadFlag(cBypass.word, cBypass.shift, bypass);
}

EKVStatus VLK4CTLFrameRateConverterWidget::SetInputInterlacedScan(bool interlaced)
{
    return cInputScan.Write(mpRegisterCache, mRegisterOffset, interlaced ? 1u : 0u);
}

EKVStatus VLK4CTLFrameRateConverterWidget::GetInputInterlacedScan(bool& interlaced)
{
    return ReadFlag(cInputScan.word, cInputScan.shift, interlaced);
}

// PsF and free run are separate bits of module register 5, and the masked write keeps one while
// the other changes.
EKVStatus VLK4CTLFrameRateConverterWidget::PsFModeEnable(bool enable)
{
    return WriteSPIRegister(cModuleModes, enable ? 1 : 0, Bit(cPsFBit), cPsFBit);
}

EKVStatus VLK4CTLFrameRateConverterWidget::FreeRunEnable(bool enable)
{
    return WriteSPIRegister(cModuleModes, enable ? 1 : 0, Bit(cFreeRunBit), cFreeRunBit);
}

// The test pattern bit shares its register with the second output format code, which the masked
// write preserves.
EKVStatus VLK4CTLFrameRateConverterWidget::TPGEnable(bool enable)
{
    return WriteSPIRegister(cModuleSecondOutputFormat, enable ? 1 : 0, Bit(cTestPatternBit), cTestPatternBit);
}

EKVStatus VLK4CTLFrameRateConverterWidget::GetTPGEnable(bool& enabled)
{
    unsigned short bit = 0;
    const EKVStatus status =
        ReadSPIRegister(cModuleSecondOutputFormat, bit, Bit(cTestPatternBit), cTestPatternBit);
    if (status > 0)
    {
        enabled = bit == 1;
    }
    return status;
}

// The field has 14 bits, so the range is 0 to 16383, as it is for the horizontal offset.
EKVStatus VLK4CTLFrameRateConverterWidget::SetVerticalOffset(unsigned lines)
{
    return cVerticalOffset.Write(mpRegisterCache, mRegisterOffset, lines);
}

EKVStatus VLK4CTLFrameRateConverterWidget::SetHorizontalOffset(unsigned clocks)
{
    return cHorizontalOffset.Write(mpRegisterCache, mRegisterOffset, clocks);
}

EKVStatus VLK4CTLFrameRateConverterWidget::GetStatus(unsigned& status)
{
    return cModuleID.Read(mpRegisterCache, mRegisterOffset, status);
}

// An ID field of 0 means the module is there; a failed read counts as absent.
bool VLK4CTLFrameRateConverterWidget::IsPresentFRC()
{
    unsigned status = 0;
    return GetStatus(status) > 0 && status == 0;
}

// Decodes one status register with three bridge reads. For 0x029C, bit 7 gives present, the low
// six bits give 28, which is 1080p 50, and bits 8 and 9 give 2, which is transport 4. The outputs
// are set to unknown and absent first, so an early return leaves defined values.
EKVStatus VLK4CTLFrameRateConverterWidget::GetInputVideoStatus(
    VLK4VideoFormat& format, VLK4CTLFrameRateConverterSdiTransport& transport, bool& present)
{
    format = VLK4_VideoFormat_Unknown;
    transport = VLK4_CTLFrameRateConverterSdiTransport_Unknown;
    present = false;
    unsigned short value = 0;
    EKVStatus status = ReadSPIRegister(cModuleInputStatus, value, Bit(cInputPresentBit), cInputPresentBit);
    if (status <= 0)
    {
        return status;
    }
    present = value == 1;
    // A failure here leaves the format Unknown and the method goes on; the transport read below
    // decides the status returned.
    status = ReadSPIRegister(cModuleInputStatus, value, cFormatCodeMask, 0);
    if (status > 0)
    {
        format = FormatForModuleCode(value);
    }
    status = ReadSPIRegister(cModuleInputStatus, value, cInputTransportMask, cInputTransportShift);
    if (status <= 0)
    {
        return status;
    }
    // The field is not in numeric order: 2 stands for transport 4 and 3 for transport 3. The mask
    // keeps the index inside the four entries.
    transport = cTransportForField[value & 3];
    return status;
}

// Bit 4 reports the first output and bit 0 the second. If the second read fails, first is already
// updated while second is unchanged.
EKVStatus VLK4CTLFrameRateConverterWidget::GetOutputVideoStatus(bool& first, bool& second)
{
    unsigned short bit = 0;
    EKVStatus status = ReadSPIRegister(cModuleOutputStatus, bit, Bit(4), 4);
    if (status <= 0)
    {
        return status;
    }
    first = bit == 1;
    status = ReadSPIRegister(cModuleOutputStatus, bit, Bit(0), 0);
    if (status > 0)
    {
        second = bit == 1;
    }
    return status;
}

EKVStatus VLK4CTLFrameRateConverterWidget::GetRevisionCode(unsigned short& revision)
{
    return ReadSPIRegister(cModuleRevision, revision, cWholeRegister, 0);
}

// The sleep depends on wait alone, so it also follows a failed write. It blocks the calling
// thread, but the bridge lock is already released by then.
EKVStatus VLK4CTLFrameRateConverterWidget::ResetVCP(bool wait)
{
    const EKVStatus status =
        WriteSPIRegister(cModuleOutputFormat, 1, Bit(cConverterResetBit), cConverterResetBit);
    if (wait)
    {
        EKVTime::Sleep(cResetSleepMs);
    }
    return status;
}

// Holds the receiver in reset for the length of the sleep and then releases it. If the first write
// fails, it returns without sleeping or clearing the bit.
EKVStatus VLK4CTLFrameRateConverterWidget::ResetVcpSdiRcvr()
{
    const EKVStatus status =
        WriteSPIRegister(cModuleOutputFormat, 1, Bit(cSdiReceiverResetBit), cSdiReceiverResetBit);
    if (status <= 0)
    {
        return status;
    }
    EKVTime::Sleep(cResetSleepMs);
    return WriteSPIRegister(cModuleOutputFormat, 0, Bit(cSdiReceiverResetBit), cSdiReceiverResetBit);
}

EKVStatus VLK4CTLFrameRateConverterWidget::GetVideoUnlockedStatus(bool& unlocked)
{
    return ReadFlag(cLockStatus.word, cLockStatus.shift, unlocked);
}

// The range is checked before the write, so a count that is too large leaves the register
// unchanged.
EKVStatus VLK4CTLFrameRateConverterWidget::SetUnlockStretchCount(unsigned count)
{
    if (count > cMaxUnlockStretch)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cUnlockStretch.Write(mpRegisterCache, mRegisterOffset, count);
}

EKVStatus VLK4CTLFrameRateConverterWidget::GetUnlockStretchCount(unsigned& count)
{
    return cUnlockStretch.Read(mpRegisterCache, mRegisterOffset, count);
}

EKVStatus VLK4CTLFrameRateConverterWidget::SetGreenFrameDetectEnable(bool enable)
{
    return cGreenFrameDetectEnable.Write(mpRegisterCache, mRegisterOffset, enable ? 1u : 0u);
}

EKVStatus VLK4CTLFrameRateConverterWidget::GetGreenFrameDetectEnable(bool& enabled)
{
    return ReadFlag(cGreenFrameDetectEnable.word, cGreenFrameDetectEnable.shift, enabled);
}

EKVStatus VLK4CTLFrameRateConverterWidget::IsGreenFrameOutput(bool& green)
{
    return ReadFlag(cGreenFrameStatus.word, cGreenFrameStatus.shift, green);
}

// Uses the whole-register mask, so the default replaces all sixteen bits and nothing is read
// first.
EKVStatus VLK4CTLFrameRateConverterWidget::InitializeDetailEnhancement()
{
    return WriteSPIRegister(cModuleDetailEnhancement, cDetailEnhancementDefault, cWholeRegister, 0);
}

// Reads a single bit of a directly mapped word. On failure flag keeps its old value, so callers
// should initialise it or test the status.
EKVStatus VLK4CTLFrameRateConverterWidget::ReadFlag(unsigned word, unsigned shift, bool& flag)
{
    unsigned bit = 0;
    const EKVStatus status = VLK4RegisterField{word, shift, 1}.Read(mpRegisterCache, mRegisterOffset, bit);
    if (status > 0)
    {
        flag = bit != 0;
    }
    return status;
}
