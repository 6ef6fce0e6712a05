/*
 * Programs a generator that raises interrupts in step with a video frame rate. Initialize works
 * out this instance's register numbers, which the other accessors rely on, so it must succeed
 * first. SetConfiguration then sets the rate, line count and scan bits from the transport, derives
 * the clocks per interrupt, interrupts per frame and clock offset from the configuration, and
 * finally saves its arguments. GetConfiguration returns those saved values, while the single
 * getters read the registers. Enabling the interrupt is a separate call.
 */
#include "vlk4/widgets/VLK4InterruptControlWidget.h"

#include "vlk4/common/VLK4PixelRate.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cstddef>
#include <vector>

namespace
{
constexpr unsigned cAllBits = 0xFFFFFFFF;

// Fields of the configuration register.
constexpr unsigned cFirstInterruptMask = 0x1000;
constexpr unsigned cFirstInterruptShift = 12;
constexpr unsigned cFrameRateMask = 0xF0000;
constexpr unsigned cFrameRateShift = 16;
// The mask is already in place and the shift is its lowest bit: three bits from bit 20 can hold
// codes 0 to 7, of which cLineCounts names 1 to 4.
constexpr unsigned cLinesMask = 0x700000;
constexpr unsigned cLinesShift = 20;
constexpr unsigned cScanMask = 0x1000000;
constexpr unsigned cScanShift = 24;
constexpr unsigned cEnableMask = 0x10000000;
constexpr unsigned cEnableShift = 28;

// The generator's frame-rate code of each rate, 0 where it has none. The 120 Hz rates run on the
// generator's 60 Hz codes.
constexpr unsigned cRateCodes[] = {
    0,  // none
    0,  // 14.98
    0,  // 15
    7,  // 23.98
    6,  // 24
    5,  // 25
    4,  // 29.97
    3,  // 30
    12, // 47.95
    9,  // 48
    8,  // 50
    2,  // 59.94
    1,  // 60
    0,  // 95.90
    0,  // 96
    0,  // 100
    2,  // 119.88
    1,  // 120
};
// The table is indexed by VLK4VideoRate, so a rate added to the enum needs an entry at the same
// position. This catches a wrong length, not a wrong order.
static_assert(std::size(cRateCodes) == cVLK4VideoRateCount);

// The rate of each code as read back; codes 10, 11, 13 to 15 name none.
constexpr VLK4VideoRate cCodeRates[16] = {
    VLK4_VideoRate_Unknown, VLK4_VideoRate_6000,    VLK4_VideoRate_5994,    VLK4_VideoRate_3000,
    VLK4_VideoRate_2997,    VLK4_VideoRate_2500,    VLK4_VideoRate_2400,    VLK4_VideoRate_2398,
    VLK4_VideoRate_5000,    VLK4_VideoRate_4800,    VLK4_VideoRate_Unknown, VLK4_VideoRate_Unknown,
    VLK4_VideoRate_4795,    VLK4_VideoRate_Unknown, VLK4_VideoRate_Unknown, VLK4_VideoRate_Unknown,
};

// Compile-time check that the two tables agree: 24 Hz has code 6, and cCodeRates[6] must be 24 Hz
// again. Rates without a code are passed over.
constexpr bool CodesReadBack()
{
    for (unsigned rate = 0; rate < cVLK4VideoRateCount; rate++)
    {
        // These two borrow the codes of 59.94 and 60 Hz, so they read back as those rates and
        // would fail the check.
        const bool twice = rate == VLK4_VideoRate_11988 || rate == VLK4_VideoRate_12000;
        if (cRateCodes[rate] != 0 && !twice && cCodeRates[cRateCodes[rate]] != rate)
        {
            return false;
        }
    }
    return true;
}
static_assert(CodesReadBack());

// Lines per frame by code 1 to 4.
constexpr unsigned cLineCounts[] = {0, 525, 625, 750, 1125};

// The generator counts a 148.5 MHz clock, slowed by 1.001 for the fractional rates.
constexpr VLK4PixelRate cWholeClock = VLK4_PixelRate_148_5;
constexpr VLK4PixelRate cFractionalClock = VLK4_PixelRate_148_5_1001;
} // namespace

VLK4InterruptControlWidget::VLK4InterruptControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_InterruptControlWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_InterruptControlVirtual),
      mConfigRegister(0), mClocksRegister(0), mClockOffsetRegister(0), mInterruptsPerFrameRegister(0),
      mInterruptCountRegister(0), mLine(0)
{
    // Requested at construction, ahead of Initialize, which builds two register numbers on
    // mVirtualRegisterOffset.
    NeedVirtualRegisters();
}

EKVStatus VLK4InterruptControlWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase))
    {
        return EKV_STATUS_ABSENT;
    }
    // Each instance takes three words in both register banks. Instance 2 gets triple = 6, so its
    // configuration, clocks and offset registers are base + 8, 9 and 10, and its two virtual ones
    // virtualBase + 6 and 7. Words 0 and 1 of the ordinary bank lie before the first instance.
    const unsigned triple = 3 * static_cast<unsigned>(instance);
    const unsigned base = static_cast<unsigned>(mRegisterOffset);
    const unsigned virtualBase = static_cast<unsigned>(mVirtualRegisterOffset);
    mConfigRegister = base + 2 + triple;
    mClocksRegister = base + 3 + triple;
    mClockOffsetRegister = base + 4 + triple;
    mInterruptsPerFrameRegister = virtualBase + triple;
    mInterruptCountRegister = virtualBase + triple + 1;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptControlWidget::InitializeHardware()
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptControlWidget::BuildRegisterIndex()
{
    // The table names instance 0's registers; this instance's lie three words on per instance, all but
    // the shared capabilities.
    std::vector<VLK4RegisterIndexRow> rows(cVLK4InterruptControlRegisterIndex.begin(),
                                           cVLK4InterruptControlRegisterIndex.end());
    for (VLK4RegisterIndexRow& row : rows)
    {
        // Ordinary word 0 is the shared one and stays put, but virtual word 0 belongs to instance
        // 0 and has to move. For instance 2, ordinary word 2 becomes 8 and virtual word 0 becomes
        // 6, matching the numbers from Initialize.
        if (row.kind == VLK4RegisterIndexRow::Kind::Register &&
            (row.word != 0 || row.access == VLK4RegisterIndexRow::Access::Virtual))
        {
            row.word += 3 * static_cast<uint32_t>(mIndex);
        }
    }
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, rows);
}

// reg is a full register number as computed by Initialize, with the base already included, so no
// offset is added here.
EKVStatus VLK4InterruptControlWidget::WriteField(unsigned reg, unsigned value, unsigned mask, unsigned shift)
{
    return mpRegisterCache->RegisterWrite(reg, value, mask, shift);
}

EKVStatus VLK4InterruptControlWidget::ReadField(unsigned reg, unsigned& value, unsigned mask, unsigned shift)
{
    // Going through a local leaves the caller's value untouched when the read fails, which the
    // getters below rely on.
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(reg, &read, mask, shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4InterruptControlWidget::SetConfiguration(VLK4VideoConfiguration* config,
                                                       VLK4VideoTransport* transport, unsigned line)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Built even when a transport is passed in: the sync fields follow the given transport, but
    // the interrupt timing further down always uses the height and scan of this one.
    const VLK4VideoTransport derived(config);
    const VLK4VideoTransport& given = transport != nullptr ? *transport : derived;

    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
    uint32_t lines = 0;
    EKVStatus status = given.GetVideoStandard(standard);
    if (status > 0)
    {
        status = given.GetVideoFrameRate(rate);
    }
    if (status > 0)
    {
        status = given.GetVideoPixelRate(pixelRate);
    }
    if (status > 0)
    {
        status = given.GetVideoHeight(lines);
    }
    if (status < 1)
    {
        return status;
    }
    // Last test before the first register write, so an incomplete transport changes nothing. The
    // pixel rate is only checked for being known; the clock count does not use it.
    if (standard == VLK4_VideoStandard_Unknown || rate == VLK4_VideoRate_Unknown ||
        pixelRate == VLK4_PixelRate_Unknown || lines == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // From here the registers change one by one, without rollback. A line count that has no code,
    // say 1250, is refused only after the new rate has been written, and the saved configuration
    // then still describes the earlier setup.
    status = SetSyncFrameRate(rate);
    if (status < 1)
    {
        return status;
    }
    status = SetSyncLinesPerFrame(lines);
    if (status < 1)
    {
        return status;
    }
    status = SetSyncProgressive(given.IsProgressive());
    if (status < 1)
    {
        return status;
    }

    VLK4VideoRate configRate = VLK4_VideoRate_Unknown;
    status = config->GetVideoFrameRate(configRate);
    if (status < 1)
    {
        return status;
    }
    uint32_t height = 0;
    status = derived.GetVideoHeight(height);
    if (status < 1)
    {
        return status;
    }
    const uint64_t rateScale = VLK4VideoFormatInfo::GetVideoRateScale(configRate);
    const uint64_t rateDuration = VLK4VideoFormatInfo::GetVideoRateDuration(configRate);
    // Both values are divisors below.
    if (height == 0 || rateScale == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // A duration of 1 marks a whole rate; a longer one marks a fractional rate, which is counted
    // on the slowed clock.
    const VLK4PixelRate clock = rateDuration < 2 ? cWholeClock : cFractionalClock;
    const uint64_t clockScale = VLK4VideoFormatInfo::GetPixelRateScale(clock);
    const uint64_t clockDuration = VLK4VideoFormatInfo::GetPixelRateDuration(clock);
    // Clock frequency divided by frame rate, multiplied out first in 64 bits so that only the
    // final division truncates. 60 Hz gives 148500000 / 60 = 2475000 clocks. 59.94 Hz gives the
    // same, because the 1.001 slows both clock and rate and cancels out.
    unsigned clocks = static_cast<unsigned>(rateDuration * clockScale / (rateScale * clockDuration));
    const bool progressive = derived.IsProgressive();
    if (!progressive)
    {
        // Interlaced video gets two interrupts per frame at half the spacing: 30 Hz is 4950000
        // clocks a frame, so 2475000 per interrupt.
        clocks >>= 1;
    }
    const unsigned perFrame = progressive ? 1 : 2;
    const unsigned offset = static_cast<unsigned>(static_cast<uint64_t>(clocks) * line / height);

    status = SetClocksPerInterrupt(clocks);
    if (status < 1)
    {
        return status;
    }
    status = SetInterruptsPerFrame(perFrame);
    if (status < 1)
    {
        return status;
    }
    status = SetInterruptClockOffset(offset);
    if (status < 1)
    {
        return status;
    }
    // Saved only once the last write has succeeded, so GetConfiguration reports the latest setup
    // that went through completely.
    mConfiguration = *config;
    mTransport = given;
    mLine = line;
    return EKV_STATUS_SUCCESS;
}

// Null arguments are skipped, so a caller can ask for just one of the three. Nothing is read from
// the hardware.
EKVStatus VLK4InterruptControlWidget::GetConfiguration(VLK4VideoConfiguration* config,
                                                       VLK4VideoTransport* transport, unsigned* line)
{
    if (config != nullptr)
    {
        *config = mConfiguration;
    }
    if (transport != nullptr)
    {
        *transport = mTransport;
    }
    if (line != nullptr)
    {
        *line = mLine;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptControlWidget::SetSyncFrameRate(VLK4VideoRate rate)
{
    // The range test comes first because the rate indexes the table. Rates with code 0, such as 15
    // or 100 Hz, are refused without a write.
    if (rate >= cVLK4VideoRateCount || cRateCodes[rate] == 0)
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    return WriteField(mConfigRegister, cRateCodes[rate], cFrameRateMask, cFrameRateShift);
}

EKVStatus VLK4InterruptControlWidget::GetSyncFrameRate(VLK4VideoRate& rate)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(mConfigRegister, code, cFrameRateMask, cFrameRateShift);
    if (status > 0)
    {
        // The mask keeps the index inside the 16 entries. A code without a rate gives Unknown with
        // a successful status, and a generator set to 120 Hz reads back as 60.
        rate = cCodeRates[code & 0xF];
    }
    return status;
}

EKVStatus VLK4InterruptControlWidget::SetSyncLinesPerFrame(unsigned lines)
{
    // Starts at 1 because entry 0 is a placeholder; otherwise a line count of 0 would match it and
    // be written as code 0.
    for (unsigned code = 1; code < std::size(cLineCounts); code++)
    {
        if (cLineCounts[code] == lines)
        {
            return WriteField(mConfigRegister, code, cLinesMask, cLinesShift);
        }
    }
    return EKV_STATUS_UNSUPPORTED;
}

EKVStatus VLK4InterruptControlWidget::GetSyncLinesPerFrame(unsigned& lines)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(mConfigRegister, code, cLinesMask, cLinesShift);
    if (status > 0)
    {
        // The field can hold 5 to 7, past the end of the table; those read as 0 lines, still with
        // a successful status.
        lines = code < std::size(cLineCounts) ? cLineCounts[code] : 0;
    }
    return status;
}

EKVStatus VLK4InterruptControlWidget::SetSyncProgressive(bool progressive)
{
    return WriteField(mConfigRegister, progressive ? 1 : 0, cScanMask, cScanShift);
}

EKVStatus VLK4InterruptControlWidget::GetSyncProgressive(bool& progressive)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(mConfigRegister, value, cScanMask, cScanShift);
    if (status > 0)
    {
        progressive = value != 0;
    }
    return status;
}

// SetConfiguration leaves this bit alone, so reprogramming the timing neither starts nor stops the
// interrupts.
EKVStatus VLK4InterruptControlWidget::SetInterruptEnable(bool enable)
{
    return WriteField(mConfigRegister, enable ? 1 : 0, cEnableMask, cEnableShift);
}

EKVStatus VLK4InterruptControlWidget::GetInterruptEnable(bool& enable)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(mConfigRegister, value, cEnableMask, cEnableShift);
    if (status > 0)
    {
        enable = value != 0;
    }
    return status;
}

bool VLK4InterruptControlWidget::IsFirstInterrupt()
{
    unsigned value = 0;
    // A failed read also answers false, so the caller cannot tell it from a clear bit.
    return ReadField(mConfigRegister, value, cFirstInterruptMask, cFirstInterruptShift) > 0 && value != 0;
}

// Changes this one register only. The clock offset was scaled from the former count, so a caller
// who alters the spacing has to set a matching offset too.
EKVStatus VLK4InterruptControlWidget::SetClocksPerInterrupt(unsigned clocks)
{
    return WriteField(mClocksRegister, clocks, cAllBits, 0);
}

EKVStatus VLK4InterruptControlWidget::GetClocksPerInterrupt(unsigned& clocks)
{
    return ReadField(mClocksRegister, clocks, cAllBits, 0);
}

// Goes to the virtual bank, unlike the clock count and the offset, which are ordinary registers.
EKVStatus VLK4InterruptControlWidget::SetInterruptsPerFrame(unsigned count)
{
    return WriteField(mInterruptsPerFrameRegister, count, cAllBits, 0);
}

EKVStatus VLK4InterruptControlWidget::GetInterruptsPerFrame(unsigned& count)
{
    return ReadField(mInterruptsPerFrameRegister, count, cAllBits, 0);
}

EKVStatus VLK4InterruptControlWidget::SetInterruptClockOffset(unsigned clocks)
{
    return WriteField(mClockOffsetRegister, clocks, cAllBits, 0);
}

EKVStatus VLK4InterruptControlWidget::GetInterruptClockOffset(unsigned& clocks)
{
    return ReadField(mClockOffsetRegister, clocks, cAllBits, 0);
}

// The sync source cannot be chosen: setter and getter both refuse, and the getter leaves its
// argument unchanged.
EKVStatus VLK4InterruptControlWidget::SetSyncSource(unsigned)
{
    return EKV_STATUS_UNSUPPORTED;
}

EKVStatus VLK4InterruptControlWidget::GetSyncSource(unsigned&)
{
    return EKV_STATUS_UNSUPPORTED;
}
