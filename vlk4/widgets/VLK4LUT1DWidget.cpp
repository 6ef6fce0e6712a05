/*
 * Loads one-dimensional lookup tables into hardware, one register per entry, and selects the table
 * bank and the video input. Initialize reads the bank, channel and entry counts that the loads
 * check their arguments against. A table address depends on channel and entry but not on bank, so
 * every load first sets the host write bank in the control word and then writes its entries. The
 * bank the video reads is a separate bit, which loading leaves alone and SetOutputBank changes.
 */
#include "vlk4/widgets/VLK4LUT1DWidget.h"

#include "vlk4/common/VLK4VideoLut.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cstdint>

namespace
{

constexpr unsigned cAllBits = 0xFFFFFFFF;

// The "Control" word: bit 0 "VideoReadBank", bit 1 "HostWriteBank".
constexpr unsigned cControl = 0;
constexpr unsigned cVideoReadBank = 0x1;
constexpr unsigned cHostWriteBank = 0x2;
// "LUT1D InputSelect": the crosspoint code in bits 0-7.
constexpr unsigned cInputSelect = 63;
constexpr unsigned cInputSelectMask = 0xFF;

// Sizes resample by at most 2^31.
constexpr unsigned cLargestShift = 31;

} // namespace

VLK4LUT1DWidget::VLK4LUT1DWidget()
    : VLK4FeatureWidget(VLK4_Feature_LUT1DWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_LUT1DVirtual),
      mTableBase(0), mBanks(0), mChannels(0), mEntries(0)
{
}

EKVStatus VLK4LUT1DWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // All five features must list a value for this instance before any is read, so the base and
    // sizes below come from real entries.
    const _VLK4Feature features[] = {VLK4_Feature_LUT1DWidget, VLK4_Feature_LUT1DTable,
                                     VLK4_Feature_LUT1DWidget_NumLUTs, VLK4_Feature_LUT1DWidget_NumChannels,
                                     VLK4_Feature_LUT1DWidget_NumEntries};
    for (_VLK4Feature feature : features)
    {
        if (instance >= mpDeviceFeatures->QueryNumValues(feature))
        {
            return EKV_STATUS_ABSENT;
        }
    }
    const auto value = [this, instance](_VLK4Feature feature) {
        return static_cast<unsigned>(
            mpDeviceFeatures->QueryInteger(feature, static_cast<uint32_t>(instance)));
    };
    // The tables have a base of their own, separate from mRegisterOffset, which addresses the
    // control and input select words.
    mTableBase = static_cast<unsigned>(mpDeviceFeatures->QueryInteger(VLK4_Feature_VideoRegisterBase, 0)) +
                 value(VLK4_Feature_LUT1DTable);
    mBanks = value(VLK4_Feature_LUT1DWidget_NumLUTs);
    mChannels = value(VLK4_Feature_LUT1DWidget_NumChannels);
    mEntries = value(VLK4_Feature_LUT1DWidget_NumEntries);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUT1DWidget::GetNumberOfBanks(unsigned& banks)
{
    banks = mBanks;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUT1DWidget::GetNumberOfChannels(unsigned& channels)
{
    channels = mChannels;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUT1DWidget::GetNumberOfEntries(unsigned& entries)
{
    entries = mEntries;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUT1DWidget::SetOutputBank(unsigned bank)
{
    if (bank >= mBanks)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The mask limits the write to bit 0, so the host write bank in bit 1 of the same word is not
    // disturbed.
    const EKVStatus status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cControl,
                                                            bank & 1, cVideoReadBank, 0);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4LUT1DWidget::GetOutputBank(unsigned& bank)
{
    unsigned value = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + cControl, &value, cAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    bank = value & cVideoReadBank;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUT1DWidget::SetWriteBank(unsigned bank)
{
    if (bank >= mBanks)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The shift argument is 0, so the bank is moved into place by hand: bank 1 becomes 2, which is
    // bit 1, and bank 0 stays 0.
    const EKVStatus status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cControl,
                                                            (bank * 2) & cHostWriteBank, cHostWriteBank, 0);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4LUT1DWidget::LoadLUT(unsigned bank, unsigned channel, VLK4VideoLut* lut)
{
    if (lut == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (bank >= mBanks || channel >= mChannels)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Must come before any entry is written, because the entry addresses are the same for each
    // bank.
    EKVStatus status = SetWriteBank(bank);
    if (status <= 0)
    {
        return status;
    }
    int max = 0;
    int min = 0;
    status = lut->GetMaxMinInputLevel(max, min);
    if (status <= 0)
    {
        return status;
    }
    // The size below is taken as the highest level plus one, which holds only for a table that
    // starts at level 0.
    if (min != 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Resampled by a power of two: a table is decimated when its size shifted down comes to the entries (so
    // 8193 levels, 0 to 8192, read every other level), and expanded when its size shifted up does; at a
    // shift of 0 the sizes match. Any other size has no resampling.
    const int64_t size = int64_t{max} + 1;
    // Kept in 64 bits for the shifts below: the largest size, 2^31, shifted up by 31 is 2^62 and
    // still fits.
    const int64_t entries = mEntries;
    bool expand = false;
    unsigned shift = 0;
    // Tries the shifts from 0 upwards and takes the first match. For 1024 entries, a table of 256
    // levels matches at shift 2 by expanding, while one of 1000 levels matches at no shift and is
    // refused.
    for (; shift <= cLargestShift; shift++)
    {
        if (size >> shift == entries)
        {
            break;
        }
        if (size << shift == entries)
        {
            expand = shift > 0;
            break;
        }
    }
    // Zero entries need their own test, since a size shifted down far enough reaches 0 and would
    // pass as a match.
    if (shift > cLargestShift || entries == 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Channel tables lie one after another: with 1024 entries, channel 2 starts 2048 words above
    // the table base.
    const unsigned first = mTableBase + channel * mEntries;
    for (unsigned j = 0; j < mEntries; j++)
    {
        // Levels are repeated or skipped, not interpolated. Expanding at shift 2, entries 0 to 3
        // read level 0 and entries 4 to 7 read level 1; decimating at shift 1, entry 4095 reads
        // level 8190.
        const int64_t level = expand ? int64_t{j} >> shift : int64_t{j} << shift;
        int value = 0;
        status = lut->GetLUTValueForInputLevel(static_cast<int>(level), value);
        if (status <= 0)
        {
            return status;
        }
        // The output is scaled by the same power of two as the input: a value of 100 becomes 400
        // when expanding at shift 2, and 8192 becomes 4096 when decimating at shift 1.
        const int64_t word = expand ? int64_t{value} * (int64_t{1} << shift) : int64_t{value} >> shift;
        status = mpRegisterCache->RegisterWrite(first + j, static_cast<unsigned>(word), cAllBits, 0);
        // A failure ends the load at once, and the entries written before it stay in the table.
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Checks nothing and does not select a bank; the callers must have validated the range and called
// SetWriteBank.
EKVStatus VLK4LUT1DWidget::writeEntries(unsigned channel, unsigned first, unsigned count, const short* values)
{
    const unsigned start = mTableBase + channel * mEntries + first;
    for (unsigned i = 0; i < count; i++)
    {
        // The table words take the value sign-extended.
        const int32_t word = values[i];
        const EKVStatus status =
            mpRegisterCache->RegisterWrite(start + i, static_cast<unsigned>(word), cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUT1DWidget::LoadUnityLUT(unsigned bank, unsigned channel)
{
    if (bank >= mBanks || channel >= mChannels)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    EKVStatus status = SetWriteBank(bank);
    if (status <= 0)
    {
        return status;
    }
    // Each entry holds its own index, so the table runs from 0 to mEntries - 1 and needs no
    // resampling.
    const unsigned start = mTableBase + channel * mEntries;
    for (unsigned e = 0; e < mEntries; e++)
    {
        status = mpRegisterCache->RegisterWrite(start + e, e, cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUT1DWidget::LoadLUT(unsigned bank, unsigned channel, unsigned index, short value)
{
    if (bank >= mBanks || channel >= mChannels || index >= mEntries)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const EKVStatus status = SetWriteBank(bank);
    if (status <= 0)
    {
        return status;
    }
    // A single entry is a run of length one, so it gets the same sign extension as the longer
    // runs.
    return writeEntries(channel, index, 1, &value);
}

EKVStatus VLK4LUT1DWidget::LoadLUT(unsigned bank, unsigned channel, unsigned first, unsigned count,
                                   short* values)
{
    if (values == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Summed wide, so a run cannot wrap back into the table.
    if (bank >= mBanks || channel >= mChannels || uint64_t{first} + count > mEntries)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // A count of 0 passes the range check, even with first equal to the number of entries; the
    // write bank is then selected and no entry is written.
    const EKVStatus status = SetWriteBank(bank);
    if (status <= 0)
    {
        return status;
    }
    return writeEntries(channel, first, count, values);
}

EKVStatus VLK4LUT1DWidget::SetVideoSource(VLK4VideoSource source)
{
    uint32_t code = 0;
    // The code is looked up for this block's own mBus, and a source that does not map is refused
    // before the register is written.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cInputSelect, code,
                                          cInputSelectMask, 0);
}

EKVStatus VLK4LUT1DWidget::GetVideoSource(VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + cInputSelect,
                                                     &code, cInputSelectMask, 0);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Mapped into a local, so the caller's source stays as it was when the read fails or the code
    // has no source.
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUT1DWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4LUT1DRegisterIndex);
}
