/*
 * Reads a board's status words and keeps a few host-written words beside them, all through the
 * register cache. Two bases split the work: the hardware getters add mRegisterOffset, while the
 * initialised flag and the firmware dates and times add mVirtualRegisterOffset. Initialize has to
 * find the bases before the accessors are used; InitializeHardware then only reads the link and
 * logs it. The two expansion firmware versions use neither base, because a device feature gives
 * their absolute register number.
 */
#include "vlk4/widgets/VLK4TrivakUltraControlWidget.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include <cstdint>

namespace
{
constexpr unsigned cAllBits = 0xFFFFFFFF;
constexpr unsigned cFirmwareRevision = 2;
// One status word serves three readers: GetPCIInfo takes the width and the generation bit from it,
// and the two FIFO getters take bits 8 and 9.
constexpr unsigned cPCIeStatus = 4;
constexpr unsigned cLinkWidth = 0xF;
constexpr unsigned cLinkGen2 = 0x10;
constexpr unsigned cAudioExpansionFifoEmpty = 0x100;
constexpr unsigned cVideoExpansionFifoEmpty = 0x200;
constexpr unsigned cDeviceDnaLow = 8;
constexpr unsigned cDeviceDnaHigh = 9;
constexpr unsigned cHardwareStatus0 = 11; // die temperature (bits 15-0), VccInt (bits 31-16)
constexpr unsigned cHardwareStatus1 = 12; // VccAux (bits 15-0), VccExt (bits 31-16)
constexpr unsigned cHardwareStatus2 = 13;
// Two 16-bit readings share a status word. The high half is read with a shift of 16, so the
// decoders get both halves in the same form.
constexpr unsigned cLowHalf = 0x0000FFFF;
constexpr unsigned cHighHalf = 0xFFFF0000;
constexpr unsigned cVccIntAlarm = 0x2;
constexpr unsigned cVccAuxAlarm = 0x4;
constexpr unsigned cTempAlarm = 0x8;
constexpr unsigned cAnyAlarm = 0x78;

// The link widths the status reports; any other reads as no lanes.
constexpr unsigned cLaneCounts[] = {1, 2, 4, 8};

// The system monitor's transfer functions for its 10-bit readings.
constexpr unsigned cReadingShift = 6;
// Worked through: a field of 0x9800 is 38912, shifted right by 6 it is 608, and 608 * 503.975 /
// 1024 - 273.15 gives about 26.1 degrees.
constexpr double cTempScale = 503.975;
constexpr double cReadingRange = 1024.0;
constexpr double cKelvinOffset = 273.15;
constexpr double cVoltageScale = 3.0;

constexpr int32_t cReportGroup = 6;
constexpr int32_t cReportSeverity = 6;

// Virtual registers.
constexpr unsigned cHardwareInitialized = 0;
constexpr unsigned cAEFirmwareDate = 1;
constexpr unsigned cAEFirmwareTime = 2;
constexpr unsigned cVEFirmwareDate = 3;
constexpr unsigned cVEFirmwareTime = 4;
} // namespace

VLK4TrivakUltraControlWidget::VLK4TrivakUltraControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_TrivakUltraControlWidget, Placement::Video,
                        VLK4_Feature_TrivakUltraControlVirtual)
{
}

// Looks up both bases before judging either, so that an instance with neither can be told from one
// that only lacks its virtual words. A base is stored only when its lookup succeeds. An instance
// with virtual words alone is accepted, and mRegisterOffset then keeps the value it had.
EKVStatus VLK4TrivakUltraControlWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    unsigned long base = 0;
    const EKVStatus hardware = FindRegisterBase(VLK4_Feature_TrivakUltraControlWidget, base);
    if (hardware > 0)
    {
        mRegisterOffset = base;
    }
    const EKVStatus virtualPlace = FindVirtualRegisterBase(VLK4_Feature_TrivakUltraControlVirtual, base);
    if (virtualPlace > 0)
    {
        mVirtualRegisterOffset = base;
    }
    if (hardware < 1 && virtualPlace < 1)
    {
        return EKV_STATUS_ABSENT;
    }
    // The block's flags live in its virtual words: without them they would land on the hardware's
    // registers from 0 on.
    if (virtualPlace < 1)
    {
        return EKV_STATUS_MISSING;
    }
    return EKV_STATUS_SUCCESS;
}

// Writes no register. A link that cannot be read makes the whole step fail with the read's status,
// and nothing is logged.
EKVStatus VLK4TrivakUltraControlWidget::InitializeHardware()
{
    unsigned generation = 0;
    unsigned lanes = 0;
    const EKVStatus status = GetPCIInfo(generation, lanes);
    if (status <= 0)
    {
        return status;
    }
    EKVDebug::Report(cReportGroup, cReportSeverity, __FILE__, __LINE__,
                     "VLK4TrivakUltraControlWidget::Initialize: PCI Bus: Gen=%d Lanes=%d",
                     static_cast<int>(generation), static_cast<int>(lanes));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TrivakUltraControlWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4TrivakUltraControlRegisterIndex);
}

// The common path of the hardware getters. It reads into a local and copies on success only, which
// is what leaves a caller's variable untouched when the read fails.
EKVStatus VLK4TrivakUltraControlWidget::ReadRegister(unsigned offset, unsigned mask, unsigned shift,
                                                     unsigned& value)
{
    unsigned read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + offset, &read, mask, shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// The mask may cover several bits: the result is true when at least one of them is set. That is
// how GetAlarmState folds four alarm bits into one answer, so no shift is needed.
EKVStatus VLK4TrivakUltraControlWidget::ReadFlag(unsigned offset, unsigned mask, bool& set)
{
    unsigned value = 0;
    const EKVStatus status = ReadRegister(offset, mask, 0, value);
    if (status > 0)
    {
        set = value != 0;
    }
    return status;
}

// Needs two reads of the same word, width first. The lanes are settled by the first read, so a
// failure of the second leaves generation as it was although lanes is already stored.
EKVStatus VLK4TrivakUltraControlWidget::GetPCIInfo(unsigned& generation, unsigned& lanes)
{
    unsigned width = 0;
    EKVStatus status = ReadRegister(cPCIeStatus, cLinkWidth, 0, width);
    // A failed width read is not hidden behind a good generation read.
    if (status <= 0)
    {
        return status;
    }
    // Starts at 0 so that a width outside the table ends as no lanes: a width of 4 gives 4, a
    // width of 3 gives 0.
    lanes = 0;
    for (unsigned count : cLaneCounts)
    {
        if (width == count)
        {
            lanes = count;
        }
    }
    bool gen2 = false;
    status = ReadFlag(cPCIeStatus, cLinkGen2, gen2);
    if (status > 0)
    {
        generation = gen2 ? 2 : 1;
    }
    return status;
}

// The shift drops the six low bits before scaling, so the argument must be the 16-bit field moved
// down to bit 0, not the ten-bit reading itself.
float VLK4TrivakUltraControlWidget::DecodeDieTemp(unsigned raw)
{
    return static_cast<float>((raw >> cReadingShift) * cTempScale / cReadingRange - cKelvinOffset);
}

float VLK4TrivakUltraControlWidget::DecodeVoltage(unsigned raw)
{
    return static_cast<float>((raw >> cReadingShift) / cReadingRange * cVoltageScale);
}

EKVStatus VLK4TrivakUltraControlWidget::GetDieTemp(float& degrees)
{
    unsigned raw = 0;
    const EKVStatus status = ReadRegister(cHardwareStatus0, cLowHalf, 0, raw);
    if (status > 0)
    {
        degrees = DecodeDieTemp(raw);
    }
    return status;
}

EKVStatus VLK4TrivakUltraControlWidget::GetVccInt(float& volts)
{
    unsigned raw = 0;
    const EKVStatus status = ReadRegister(cHardwareStatus0, cHighHalf, 16, raw);
    if (status > 0)
    {
        volts = DecodeVoltage(raw);
    }
    return status;
}

EKVStatus VLK4TrivakUltraControlWidget::GetVccAux(float& volts)
{
    unsigned raw = 0;
    const EKVStatus status = ReadRegister(cHardwareStatus1, cLowHalf, 0, raw);
    if (status > 0)
    {
        volts = DecodeVoltage(raw);
    }
    return status;
}

EKVStatus VLK4TrivakUltraControlWidget::GetVccExt(float& volts)
{
    unsigned raw = 0;
    const EKVStatus status = ReadRegister(cHardwareStatus1, cHighHalf, 16, raw);
    if (status > 0)
    {
        volts = DecodeVoltage(raw);
    }
    return status;
}

EKVStatus VLK4TrivakUltraControlWidget::GetAlarmState(bool& alarm)
{
    return ReadFlag(cHardwareStatus2, cAnyAlarm, alarm);
}

EKVStatus VLK4TrivakUltraControlWidget::GetAlarmTemp(bool& alarm)
{
    return ReadFlag(cHardwareStatus2, cTempAlarm, alarm);
}

EKVStatus VLK4TrivakUltraControlWidget::GetAlarmVccInt(bool& alarm)
{
    return ReadFlag(cHardwareStatus2, cVccIntAlarm, alarm);
}

EKVStatus VLK4TrivakUltraControlWidget::GetAlarmVccAux(bool& alarm)
{
    return ReadFlag(cHardwareStatus2, cVccAuxAlarm, alarm);
}

EKVStatus VLK4TrivakUltraControlWidget::GetAlarmVccExt(bool& alarm)
{
    return ReadFlag(cHardwareStatus2, cVccIntAlarm, alarm);
}

EKVStatus VLK4TrivakUltraControlWidget::GetSPI1FIFOEmpty(bool& empty)
{
    return ReadFlag(cPCIeStatus, cAudioExpansionFifoEmpty, empty);
}

EKVStatus VLK4TrivakUltraControlWidget::GetSPI2FIFOEmpty(bool& empty)
{
    return ReadFlag(cPCIeStatus, cVideoExpansionFifoEmpty, empty);
}

// The high word goes through a local and is stored before the low word is read. If the second read
// fails, high is already new while low is unchanged.
EKVStatus VLK4TrivakUltraControlWidget::GetDeviceDNA(unsigned& high, unsigned& low)
{
    unsigned highWord = 0;
    EKVStatus status = ReadRegister(cDeviceDnaHigh, cAllBits, 0, highWord);
    if (status <= 0)
    {
        return status;
    }
    high = highWord;
    return ReadRegister(cDeviceDnaLow, cAllBits, 0, low);
}

// Unlike the other getters it stores on failure too: the caller's version is overwritten with 0,
// so an old value cannot pass for a current one.
EKVStatus VLK4TrivakUltraControlWidget::GetFirmwareVersion(unsigned& version)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + cFirmwareRevision, &value, cAllBits, 0);
    version = status > 0 ? value : 0;
    return status;
}

EKVStatus VLK4TrivakUltraControlWidget::ReadVirtual(unsigned offset, unsigned& value)
{
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mVirtualRegisterOffset) + offset, &read, cAllBits, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// Replaces the whole word with the value as given. The date and time setters add no check or
// conversion, so readers get back the same bits.
EKVStatus VLK4TrivakUltraControlWidget::WriteVirtual(unsigned offset, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mVirtualRegisterOffset) + offset, value,
                                          cAllBits, 0);
}

// The mask of 0x1 limits the write to bit 0; the getter uses the same mask, so the other bits of
// the word take no part in the flag.
EKVStatus VLK4TrivakUltraControlWidget::SetHardwareInitialized(bool initialized)
{
    return mpRegisterCache->RegisterWrite(
        static_cast<unsigned>(mVirtualRegisterOffset) + cHardwareInitialized, initialized ? 1u : 0u, 0x1, 0);
}

EKVStatus VLK4TrivakUltraControlWidget::GetHardwareInitialized(bool& initialized)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mVirtualRegisterOffset) + cHardwareInitialized, &value, 0x1, 0);
    if (status > 0)
    {
        initialized = value == 1;
    }
    return status;
}

// The feature's value is an absolute register number, so no base is added. 0 stands for a device
// without such a register, which also means that register 0 itself can never be named this way. A
// failed read is reported as the same general failure, not with the cache's own status.
EKVStatus VLK4TrivakUltraControlWidget::ReadFeatureRegister(_VLK4Feature feature, unsigned& value)
{
    const unsigned reg = static_cast<unsigned>(mpDeviceFeatures->QueryInteger(feature, 0));
    if (reg == 0)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned read = 0;
    if (mpRegisterCache->RegisterRead(reg, &read, cAllBits, 0) < 1)
    {
        return EKV_STATUS_FAILED;
    }
    value = read;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TrivakUltraControlWidget::GetAEFirmwareVersion(unsigned& version)
{
    return ReadFeatureRegister(VLK4_Feature_AEFirmwareVersionOffset, version);
}

EKVStatus VLK4TrivakUltraControlWidget::GetVEFirmwareVersion(unsigned& version)
{
    return ReadFeatureRegister(VLK4_Feature_VEFirmwareVersionOffset, version);
}

EKVStatus VLK4TrivakUltraControlWidget::SetAEFirmwareDate(unsigned date)
{
    return WriteVirtual(cAEFirmwareDate, date);
}

EKVStatus VLK4TrivakUltraControlWidget::GetAEFirmwareDate(unsigned& date)
{
    return ReadVirtual(cAEFirmwareDate, date);
}

EKVStatus VLK4TrivakUltraControlWidget::SetAEFirmwareTime(unsigned time)
{
    return WriteVirtual(cAEFirmwareTime, time);
}

EKVStatus VLK4TrivakUltraControlWidget::GetAEFirmwareTime(unsigned& time)
{
    return ReadVirtual(cAEFirmwareTime, time);
}

EKVStatus VLK4TrivakUltraControlWidget::SetVEFirmwareDate(unsigned date)
{
    return WriteVirtual(cVEFirmwareDate, date);
}

EKVStatus VLK4TrivakUltraControlWidget::GetVEFirmwareDate(unsigned& date)
{
    return ReadVirtual(cVEFirmwareDate, date);
}

EKVStatus VLK4TrivakUltraControlWidget::SetVEFirmwareTime(unsigned time)
{
    return WriteVirtual(cVEFirmwareTime, time);
}

EKVStatus VLK4TrivakUltraControlWidget::GetVEFirmwareTime(unsigned& time)
{
    return ReadVirtual(cVEFirmwareTime, time);
}
