/*
 * Stores a time address, its flags and the binary groups as nibbles in two arrays of eight cells,
 * and converts them to and from hours, minutes, seconds and frames. SetTimecode and GetTimecode
 * derive a format from the time base and pass through SetTime and GetTime, which split or join
 * decimal digits and reach the cells through masked reads and writes. Flags share mTime with the
 * tens digits, and the format picks their places, so a flag has to be read with a format of the
 * same family it was written with. Packing the cells into a payload is not done here.
 */
#include "vlk4/ancillarydata/ancillarydata_timecode.h"

#include <new>

namespace
{

constexpr VLK4AncillaryData_Timecode_Format cLastFormat = 6;

// Frames per second of each format; 0 for none.
constexpr uint32_t cFrameRates[cLastFormat + 1] = {0, 60, 50, 48, 30, 25, 24};
// Formats 1 to 3 count frame pairs.
constexpr bool cFramePairs[cLastFormat + 1] = {false, true, true, true, false, false, false};

// Indexes into mTime, from the least significant digit to the most significant.
enum : uint32_t
{
    cFramesUnits = 0,
    cFramesTens = 1,
    cSecondsUnits = 2,
    cSecondsTens = 3,
    cMinutesUnits = 4,
    cMinutesTens = 5,
    cHoursUnits = 6,
    cHoursTens = 7,
};

// Where one flag sits: the cell and the bit.
struct FlagPlace
{
    uint32_t cell;
    uint8_t bit;
};

// The flags of the 30 family (30, 60, 24, 48) and of the 25 family (25, 50).
struct FlagLayout
{
    FlagPlace fieldId;
    FlagPlace dropFrame;
    FlagPlace colorFrame;
    FlagPlace binaryGroup[3];
};

// The flags use bits the digits leave free: seconds and minutes tens need three bits, leaving
// 0x08, while hours and frames tens need two, leaving 0x04 and 0x08.
constexpr FlagLayout cLayout30 = {
    {cSecondsTens, 0x08},
    {cFramesTens, 0x04},
    {cFramesTens, 0x08},
    {{cMinutesTens, 0x08}, {cHoursTens, 0x04}, {cHoursTens, 0x08}},
};
// Differs from the other layout in three places that trade roles: the field flag moves to the
// hours tens, binary group flag 0 to the seconds tens and flag 2 to the minutes tens. Drop frame,
// colour frame and binary group flag 1 stay put.
constexpr FlagLayout cLayout25 = {
    {cHoursTens, 0x08},
    {cFramesTens, 0x04},
    {cFramesTens, 0x08},
    {{cSecondsTens, 0x08}, {cHoursTens, 0x04}, {cMinutesTens, 0x08}},
};

// Format 0 and any unlisted value get the 30 layout; the callers do the range check.
const FlagLayout& LayoutOf(VLK4AncillaryData_Timecode_Format format)
{
    return format == 2 || format == 5 ? cLayout25 : cLayout30;
}

} // namespace

VLK4AncillaryData_Timecode::VLK4AncillaryData_Timecode()
{
    Init();
}

VLK4AncillaryData_Timecode::VLK4AncillaryData_Timecode(const VLK4AncillaryData_Timecode& other)
    : VLK4AncillaryData_Timecode()
{
    *this = other;
}

VLK4AncillaryData_Timecode::VLK4AncillaryData_Timecode(const VLK4AncillaryData_Timecode* other)
    : VLK4AncillaryData_Timecode()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_Timecode::VLK4AncillaryData_Timecode(const VLK4AncillaryData* other)
    : VLK4AncillaryData(other)
{
    // Clears the cells only, so the time is zero whatever the packet holds.
    Init();
}

VLK4AncillaryData_Timecode::~VLK4AncillaryData_Timecode() = default;

VLK4AncillaryData_Timecode& VLK4AncillaryData_Timecode::operator=(const VLK4AncillaryData_Timecode& other)
{
    if (this != &other)
    {
        VLK4AncillaryData::operator=(other);
        for (uint32_t i = 0; i < cCells; ++i)
        {
            mTime[i] = other.mTime[i];
            mBinaryGroups[i] = other.mBinaryGroups[i];
        }
    }
    return *this;
}

// Sets no type, coding or ids; those stay as the base class left them. Zeroing mTime clears the
// flags along with the digits.
void VLK4AncillaryData_Timecode::Init()
{
    for (uint32_t i = 0; i < cCells; ++i)
    {
        mTime[i] = 0;
        mBinaryGroups[i] = 0;
    }
}

EKVStatus VLK4AncillaryData_Timecode::Clear()
{
    VLK4AncillaryData::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Timecode::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_Timecode(*this);
}

EKVStatus VLK4AncillaryData_Timecode::ParsePayloadData()
{
    // Nothing is decoded at this level, so the packet is not marked as holding valid received data
    // even though the call succeeds.
    mGotValidReceiveData = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GeneratePayloadData()
{
    // The payload, ids and checksum are left untouched.
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::SetTimeHexValue(uint32_t index, uint8_t value, uint8_t mask)
{
    if (index >= cCells)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Bits outside the mask survive, which keeps a flag when a digit changes: cell 0x0A with value
    // 5 and mask 0x7 becomes 0x08 | 0x05 = 0x0D.
    mTime[index] = static_cast<uint8_t>((mTime[index] & ~mask) | (value & mask));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetTimeHexValue(uint32_t index, uint8_t& value, uint8_t mask) const
{
    if (index >= cCells)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Reached only for a valid index; otherwise the caller's variable keeps its old value.
    value = mTime[index] & mask;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::SetTimeDigits(uint8_t hoursTens, uint8_t hoursUnits,
                                                    uint8_t minutesTens, uint8_t minutesUnits,
                                                    uint8_t secondsTens, uint8_t secondsUnits,
                                                    uint8_t framesTens, uint8_t framesUnits)
{
    // The mask of each tens digit stops below the flag bits in its cell. Digits are cut to the
    // mask, not checked, so a units digit of 12 is stored as 12.
    SetTimeHexValue(cHoursTens, hoursTens, 0x3);
    SetTimeHexValue(cHoursUnits, hoursUnits, 0xF);
    SetTimeHexValue(cMinutesTens, minutesTens, 0x7);
    SetTimeHexValue(cMinutesUnits, minutesUnits, 0xF);
    SetTimeHexValue(cSecondsTens, secondsTens, 0x7);
    SetTimeHexValue(cSecondsUnits, secondsUnits, 0xF);
    SetTimeHexValue(cFramesTens, framesTens, 0x3);
    SetTimeHexValue(cFramesUnits, framesUnits, 0xF);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetTimeDigits(uint8_t& hoursTens, uint8_t& hoursUnits,
                                                    uint8_t& minutesTens, uint8_t& minutesUnits,
                                                    uint8_t& secondsTens, uint8_t& secondsUnits,
                                                    uint8_t& framesTens, uint8_t& framesUnits) const
{
    GetTimeHexValue(cHoursTens, hoursTens, 0x3);
    GetTimeHexValue(cHoursUnits, hoursUnits, 0xF);
    GetTimeHexValue(cMinutesTens, minutesTens, 0x7);
    GetTimeHexValue(cMinutesUnits, minutesUnits, 0xF);
    GetTimeHexValue(cSecondsTens, secondsTens, 0x7);
    GetTimeHexValue(cSecondsUnits, secondsUnits, 0xF);
    GetTimeHexValue(cFramesTens, framesTens, 0x3);
    GetTimeHexValue(cFramesUnits, framesUnits, 0xF);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::SetTime(VLK4AncillaryData_Timecode_Format format, uint32_t hours,
                                              uint32_t minutes, uint32_t seconds, uint32_t frames)
{
    // All checks come before the first write, so a refused time leaves both digits and flags
    // intact.
    if (hours > 23 || minutes > 59 || seconds > 59)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The format is tested before it indexes the table. The frame limit is the full rate, so
    // format 1 takes 0 to 59.
    if (format < 1 || format > cLastFormat || frames >= cFrameRates[format])
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (cFramePairs[format])
    {
        // The low bit must be saved before the division discards it. Frame 45 in format 1 sets the
        // field flag and stores 22. Halving is also what makes the number fit: frame 59 would need
        // a tens digit of 5, but the cell has two bits for it, and 29 fits.
        SetFieldIdFlag((frames & 1) != 0, format);
        frames /= 2;
    }
    SetTimeDigits(static_cast<uint8_t>(hours / 10), static_cast<uint8_t>(hours % 10),
                  static_cast<uint8_t>(minutes / 10), static_cast<uint8_t>(minutes % 10),
                  static_cast<uint8_t>(seconds / 10), static_cast<uint8_t>(seconds % 10),
                  static_cast<uint8_t>(frames / 10), static_cast<uint8_t>(frames % 10));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetTime(VLK4AncillaryData_Timecode_Format format, uint32_t& hours,
                                              uint32_t& minutes, uint32_t& seconds, uint32_t& frames) const
{
    // Format 0 is accepted here, unlike in SetTime, and reads the frames without pairing.
    if (format > cLastFormat)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    uint8_t ht = 0, hu = 0, mt = 0, mu = 0, st = 0, su = 0, ft = 0, fu = 0;
    GetTimeDigits(ht, hu, mt, mu, st, su, ft, fu);
    // The nibbles are weighted as decimal digits without a check, so a units nibble of 15 simply
    // adds 15.
    hours = ht * 10u + hu;
    minutes = mt * 10u + mu;
    seconds = st * 10u + su;
    frames = ft * 10u + fu;
    if (cFramePairs[format])
    {
        bool field = false;
        GetFieldIdFlag(field, format);
        // Undoes the halving in SetTime: stored frames 22 with the field flag set give 45, and
        // without it 44.
        frames = frames * 2 + (field ? 1 : 0);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::SetTimecode(const EKVTimeCode& timecode, const EKVTimeBase& timeBase,
                                                  bool dropFrame)
{
    uint32_t hours = 0, minutes = 0, seconds = 0, frames = 0;
    timecode.QueryHmsf(hours, minutes, seconds, frames, timeBase, dropFrame);
    // GetTimecode derives the format in the same way, so using an equal time base on both sides
    // gives the same pairing and flag places.
    const VLK4AncillaryData_Timecode_Format format = GetTimecodeFormatFromTimeBase(timeBase);
    SetTime(format, hours, minutes, seconds, frames);
    SetDropFrameFlag(dropFrame, format);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetTimecode(EKVTimeCode& timecode, const EKVTimeBase& timeBase) const
{
    const VLK4AncillaryData_Timecode_Format format = GetTimecodeFormatFromTimeBase(timeBase);
    uint32_t hours = 0, minutes = 0, seconds = 0, frames = 0;
    GetTime(format, hours, minutes, seconds, frames);
    bool dropFrame = false;
    // Drop frame is taken from the stored flag, not from the caller, and decides how SetHmsf is
    // told to count.
    GetDropFrameFlag(dropFrame, format);
    timecode.SetHmsf(hours, minutes, seconds, frames, timeBase, dropFrame);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::SetBinaryGroupHexValue(uint32_t index, uint8_t value, uint8_t mask)
{
    if (index >= cCells)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Same masked merge as for the time cells, but on the separate array, so binary groups cannot
    // disturb digits or flags.
    mBinaryGroups[index] = static_cast<uint8_t>((mBinaryGroups[index] & ~mask) | (value & mask));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetBinaryGroupHexValue(uint32_t index, uint8_t& value,
                                                             uint8_t mask) const
{
    if (index >= cCells)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    value = mBinaryGroups[index] & mask;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::SetBinaryGroups(uint8_t bg8, uint8_t bg7, uint8_t bg6, uint8_t bg5,
                                                      uint8_t bg4, uint8_t bg3, uint8_t bg2, uint8_t bg1)
{
    // The parameters run from group 8 down while the cells run from group 1 up, so cell 0 holds
    // group 1. The high four bits of each argument are dropped.
    const uint8_t groups[cCells] = {bg1, bg2, bg3, bg4, bg5, bg6, bg7, bg8};
    for (uint32_t i = 0; i < cCells; ++i)
    {
        SetBinaryGroupHexValue(i, groups[i], 0xF);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetBinaryGroups(uint8_t& bg8, uint8_t& bg7, uint8_t& bg6, uint8_t& bg5,
                                                      uint8_t& bg4, uint8_t& bg3, uint8_t& bg2,
                                                      uint8_t& bg1) const
{
    // Pointers in cell order let the loop fill the caller's variables, mirroring the order in
    // SetBinaryGroups.
    uint8_t* groups[cCells] = {&bg1, &bg2, &bg3, &bg4, &bg5, &bg6, &bg7, &bg8};
    for (uint32_t i = 0; i < cCells; ++i)
    {
        GetBinaryGroupHexValue(i, *groups[i], 0xF);
    }
    return EKV_STATUS_SUCCESS;
}

namespace
{

// Changes one bit and keeps the digit beside it. The cell index is not checked; it comes from the
// layout tables, whose entries all lie within the eight cells.
void PutFlag(uint8_t* cells, const FlagPlace& place, bool flag)
{
    cells[place.cell] =
        static_cast<uint8_t>(flag ? (cells[place.cell] | place.bit) : (cells[place.cell] & ~place.bit));
}

bool TakeFlag(const uint8_t* cells, const FlagPlace& place)
{
    return (cells[place.cell] & place.bit) != 0;
}

} // namespace

EKVStatus VLK4AncillaryData_Timecode::SetFieldIdFlag(bool flag, VLK4AncillaryData_Timecode_Format format)
{
    if (format > cLastFormat)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Format 1 uses bit 0x08 of the seconds tens, format 2 the same bit of the hours tens. SetTime
    // overwrites this flag for formats 1 to 3 and leaves it alone for 4 to 6.
    PutFlag(mTime, LayoutOf(format).fieldId, flag);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetFieldIdFlag(bool& flag,
                                                     VLK4AncillaryData_Timecode_Format format) const
{
    if (format > cLastFormat)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    flag = TakeFlag(mTime, LayoutOf(format).fieldId);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::SetDropFrameFlag(bool flag, VLK4AncillaryData_Timecode_Format format)
{
    if (format > cLastFormat)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Both layouts put this flag at bit 0x04 of the frames tens, so the format affects only the
    // range check.
    PutFlag(mTime, LayoutOf(format).dropFrame, flag);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetDropFrameFlag(bool& flag,
                                                       VLK4AncillaryData_Timecode_Format format) const
{
    if (format > cLastFormat)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    flag = TakeFlag(mTime, LayoutOf(format).dropFrame);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::SetColorFrameFlag(bool flag, VLK4AncillaryData_Timecode_Format format)
{
    if (format > cLastFormat)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // As with drop frame, the place is common to both layouts: bit 0x08 of the frames tens.
    PutFlag(mTime, LayoutOf(format).colorFrame, flag);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetColorFrameFlag(bool& flag,
                                                        VLK4AncillaryData_Timecode_Format format) const
{
    if (format > cLastFormat)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    flag = TakeFlag(mTime, LayoutOf(format).colorFrame);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::SetBinaryGroupFlag(uint8_t value,
                                                         VLK4AncillaryData_Timecode_Format format)
{
    if (format > cLastFormat)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const FlagLayout& layout = LayoutOf(format);
    for (uint32_t flag = 0; flag < 3; ++flag)
    {
        // All three flags are rewritten on each call. Value 5 in format 5 sets bit 0x08 of the
        // seconds and minutes tens and clears bit 0x04 of the hours tens; bits above 2 of the
        // value are ignored.
        PutFlag(mTime, layout.binaryGroup[flag], ((value >> flag) & 1) != 0);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode::GetBinaryGroupFlag(uint8_t& value,
                                                         VLK4AncillaryData_Timecode_Format format) const
{
    if (format > cLastFormat)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const FlagLayout& layout = LayoutOf(format);
    uint8_t flags = 0;
    for (uint32_t flag = 0; flag < 3; ++flag)
    {
        // Flag n returns to bit n, the reverse of SetBinaryGroupFlag, and the upper five bits of
        // the result are 0.
        flags = static_cast<uint8_t>(flags | (TakeFlag(mTime, layout.binaryGroup[flag]) ? 1u << flag : 0u));
    }
    value = flags;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData_Timecode_Format
VLK4AncillaryData_Timecode::GetTimecodeFormatFromTimeBase(const EKVTimeBase& timeBase)
{
    // The limits lie between the nominal rates, so fractional rates join their neighbours: 23.976
    // gives 6, 29.97 gives 4 and 59.94 gives 1. The tests must stay in ascending order, as each
    // relies on the lower rates having already returned.
    const double rate = timeBase.GetFramesPerSecondDouble();
    if (rate < 24.5)
    {
        return 6;
    }
    if (rate < 28)
    {
        return 5;
    }
    if (rate < 35)
    {
        return 4;
    }
    if (rate < 49)
    {
        return 3;
    }
    if (rate < 55)
    {
        return 2;
    }
    // Takes each rate from 55 up, with no upper limit. Format 0 is not among the results, so the
    // table lookups in SetTime and GetTime get 1 to 6 from here.
    return 1;
}

VLK4AncillaryDataType VLK4AncillaryData_Timecode::RecognizeThisAncillaryData(const VLK4AncillaryData*)
{
    // The packet is not examined, since this base has no ids of its own to match.
    return VLK4_AncillaryDataType_Unknown;
}
