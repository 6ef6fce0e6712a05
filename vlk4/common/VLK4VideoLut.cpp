/*
 * Holds a table that turns an input level into a 32-bit output level, fills it from a curve or a
 * list of values, and chains or inverts whole tables. Init sets the range and allocates the
 * entries. The fill methods and the lookups work only once entries exist and otherwise report a
 * missing table. A status above 0 is success, and the loops stop at the first one that is not.
 * Allocation does not throw: a failure shows as a table without entries, which is why the
 * combining methods test their copies before using them.
 */
#include "vlk4/common/VLK4VideoLut.h"

#include "vlk4/common/VLK4DoubleToInteger.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{

// Rec. 709 transfer function.
constexpr double cLinearLimit = 0.018;
constexpr double cLinearSlope = 4.5;
constexpr double cGamma = 0.45;
constexpr double cScale = 1.099;
constexpr double cOffset = 0.099;
// The curve's knee seen from the video side: 0.018 x 4.5 = 0.081, so both directions change from
// the straight segment to the power segment at the same point. cInverseGamma is likewise 1 / 0.45.
// Change these constants together, or the two conversions stop being inverses.
constexpr double cVideoLimit = 0.081;
constexpr double cInverseGamma = 2.2222222222222223;

} // namespace

VLK4VideoLut::VLK4VideoLut()
    : mCount(0), mMin(0), mMax(0), mBlack(0), mWhite(0), mPreset(VLK4_VideoLut_Preset_None)
{
}

VLK4VideoLut::VLK4VideoLut(const VLK4VideoLut& other) : VLK4VideoLut()
{
    *this = other;
}

// No status can be returned here, so a failed allocation leaves this table without entries while
// the levels and preset are still copied. Callers that need the entries must test HasEntries
// afterwards.
VLK4VideoLut& VLK4VideoLut::operator=(const VLK4VideoLut& other)
{
    // Without this test the reset below would free the very entries that are to be copied.
    if (this == &other)
    {
        return *this;
    }
    mpTable.reset();
    mCount = 0;
    if (other.HasEntries())
    {
        mpTable.reset(new (std::nothrow) int32_t[other.mCount]);
        if (mpTable)
        {
            std::copy(other.mpTable.get(), other.mpTable.get() + other.mCount, mpTable.get());
            mCount = other.mCount;
        }
    }
    mMin = other.mMin;
    mMax = other.mMax;
    mBlack = other.mBlack;
    mWhite = other.mWhite;
    mPreset = other.mPreset;
    return *this;
}

VLK4VideoLut::~VLK4VideoLut() = default;

EKVStatus VLK4VideoLut::Init(int a, int b)
{
    // The ends may come in either order: Init(1023, 0) and Init(0, 1023) both give 0 to 1023 with
    // 1024 entries. The size is computed in 64 bits because max - min can exceed an int. The
    // levels are set even when the allocation then fails.
    mMin = mBlack = std::min(a, b);
    mMax = mWhite = std::max(a, b);
    return AllocLutMemory(static_cast<unsigned>(int64_t{mMax} - mMin + 1));
}

EKVStatus VLK4VideoLut::GenerateLut(VLK4VideoLut_Preset preset, double a, double b)
{
    if (!HasEntries())
    {
        return EKV_STATUS_MISSING;
    }
    // A negative power stands for the reciprocal of its magnitude: -2 becomes 0.5, a square root.
    // Only the power curve does this, so a negative clip limit keeps its value.
    if (preset == VLK4_VideoLut_Preset_Power && a < 0)
    {
        a = -1 / a;
    }
    // Only the clip curve reads these limits: a is the upper one and b the lower. With a = 940 and
    // b = 64, input 0 gives 64, 500 stays 500 and 1000 gives 940.
    const int lower = VLK4TruncateDouble<int>(b);
    const int upper = VLK4TruncateDouble<int>(a);
    // The counter is 64 bits wide because mMax may be the largest int, where an int counter would
    // overflow before the loop could end.
    for (int64_t level = mMin; level <= mMax; level++)
    {
        const int i = static_cast<int>(level);
        int& entry = Entry(i);
        switch (preset)
        {
        case VLK4_VideoLut_Preset_Unity:
            entry = i;
            break;
        case VLK4_VideoLut_Preset_Invert:
            // Mirrors the input about white: with white at 1023, input 0 gives 1023 and 1000 gives
            // 23. The subtraction is unsigned so that a far negative input wraps instead of
            // overflowing a signed int.
            entry = static_cast<int>(static_cast<uint32_t>(mWhite) - static_cast<uint32_t>(i));
            break;
        case VLK4_VideoLut_Preset_Power:
            entry = GetPowerFunction(i, a);
            break;
        case VLK4_VideoLut_Preset_Clip:
            entry = i < lower ? lower : (i > upper ? upper : i);
            break;
        case VLK4_VideoLut_Preset_LinToRec709:
            entry = ConvertLinToRec709(i);
            break;
        case VLK4_VideoLut_Preset_Rec709ToLin:
            entry = ConvertRec709ToLin(i);
            break;
        default:
            break;
        }
    }
    mPreset = preset;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoLut::LoadLut(unsigned count, short* values)
{
    if (values == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // A count of 4 gives the range 0 to 3. If the allocation fails, its status keeps the loop from
    // running and is what the caller gets back.
    EKVStatus status = Init(static_cast<int>(count - 1), 0);
    for (unsigned k = 0; k < count && status > 0; k++)
    {
        status = SetLUTValueForInputLevel(static_cast<int>(k), values[k]);
    }
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4VideoLut::GetNumEntries(unsigned& count)
{
    count = mCount;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoLut::GetMaxMinInputLevel(int& max, int& min)
{
    max = mMax;
    min = mMin;
    return EKV_STATUS_SUCCESS;
}

// Call this after Init, which puts both levels back to the ends of the range. Existing entries do
// not change; the new levels take effect when a curve is next generated. They are not checked
// against the range or against each other.
EKVStatus VLK4VideoLut::SetBlackWhiteInputLevel(int black, int white)
{
    mBlack = black;
    mWhite = white;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoLut::GetBlackWhiteInputLevel(int& black, int& white)
{
    black = mBlack;
    white = mWhite;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoLut::SetLUTValueForInputLevel(int input, int value)
{
    if (!HasEntries())
    {
        return EKV_STATUS_MISSING;
    }
    // Writing is strict where reading clamps: on a range of 0 to 1023, a write to 1030 is refused
    // rather than landing on entry 1023.
    if (input < mMin || input > mMax)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    Entry(input) = value;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoLut::GetLUTValueForInputLevel(int input, int& value)
{
    if (!HasEntries())
    {
        return EKV_STATUS_MISSING;
    }
    // Inputs beyond the range read the nearest end entry, so -5 on a range of 0 to 1023 reads
    // entry 0. Chaining relies on this, since one table's output may lie outside the next one's
    // range.
    value = Entry(std::clamp(input, mMin, mMax));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoLut::AppendLUT(VLK4VideoLut& other)
{
    if (!HasEntries() || !other.HasEntries())
    {
        return EKV_STATUS_MISSING;
    }
    // The result is built in a copy because other may be this same table, and writing in place
    // would feed changed entries into later lookups. It also leaves this table as it was if a
    // lookup fails. If this maps 10 to 20 and other maps 20 to 35, entry 10 becomes 35.
    VLK4VideoLut result(*this);
    if (!result.HasEntries())
    {
        return EKV_STATUS_FAILED;
    }
    for (int64_t level = mMin; level <= mMax; level++)
    {
        int first = 0;
        int second = 0;
        EKVStatus status = GetLUTValueForInputLevel(static_cast<int>(level), first);
        if (status > 0)
        {
            status = other.GetLUTValueForInputLevel(first, second);
        }
        if (status <= 0)
        {
            return status;
        }
        result.Entry(static_cast<int>(level)) = second;
    }
    *this = result;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoLut::PrependLUT(VLK4VideoLut& other)
{
    if (!HasEntries() || !other.HasEntries())
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoLut result(*this);
    if (!result.HasEntries())
    {
        return EKV_STATUS_FAILED;
    }
    // Walks this table's range, not the other's: a level outside the other's range takes its end
    // entry first, and that output is then clamped into this range.
    for (int64_t level = mMin; level <= mMax; level++)
    {
        int first = 0;
        int second = 0;
        EKVStatus status = other.GetLUTValueForInputLevel(static_cast<int>(level), first);
        if (status > 0)
        {
            status = GetLUTValueForInputLevel(first, second);
        }
        if (status <= 0)
        {
            return status;
        }
        result.Entry(static_cast<int>(level)) = second;
    }
    *this = result;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoLut::ReverseLUT(VLK4VideoLut& other)
{
    unsigned count = 0;
    EKVStatus status = other.GetNumEntries(count);
    if (status <= 0)
    {
        return status;
    }
    if (count == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // Read from a copy: the other table may be this one.
    VLK4VideoLut source(other);
    *this = source;
    // Gives a value to entries that no ramp below reaches, such as the topmost one. It also
    // catches a failed copy above, since a table without entries makes this call report it.
    status = GenerateLut(VLK4_VideoLut_Preset_Unity, 0, 0);
    if (status <= 0)
    {
        return status;
    }
    // Each rising step of the other table from written to v is filled with a ramp from the input that
    // reached the previous step to the input that reached this one.
    int64_t previous = mBlack;
    int64_t written = 0;
    // Output level 0 has to lie inside the range; otherwise the reversal ends here, with this
    // table already overwritten.
    status = SetLUTValueForInputLevel(0, static_cast<int>(previous));
    if (status <= 0)
    {
        return status;
    }
    for (int64_t d = source.mMin; d <= source.mMax; d++)
    {
        int v = 0;
        status = source.GetLUTValueForInputLevel(static_cast<int>(d), v);
        if (status <= 0)
        {
            return status;
        }
        // Flat or falling stretches write nothing, so entries already filled are not revisited. A
        // rise from 4 to 7 between inputs 2 and 3 puts 2 in entries 4 and 5 and 3 in entry 6;
        // entry 7 is left to the next rise. A value above the range makes the write fail and ends
        // the reversal.
        if (v > written)
        {
            const int64_t span = v - written;
            for (int64_t k = 0; written + k < v; k++)
            {
                status =
                    SetLUTValueForInputLevel(static_cast<int>(written + k),
                                             static_cast<int>(previous + (d - previous) * (k + 1) / span));
                if (status <= 0)
                {
                    return status;
                }
            }
            written = v;
        }
        previous = d;
    }
    // When the source's highest output stays below the top of the range, the remaining entries
    // lead from the last input to white. On 0 to 7 with a highest output of 5 and white at 7,
    // entries 5 and 6 both get 7.
    if (written < mMax)
    {
        const int64_t span = mMax - written;
        for (int64_t k = 0; written + k < mMax; k++)
        {
            status =
                SetLUTValueForInputLevel(static_cast<int>(written + k),
                                         static_cast<int>(previous + (mWhite - previous) * (k + 1) / span));
            if (status <= 0)
            {
                return status;
            }
        }
    }
    return status;
}

EKVStatus VLK4VideoLut::Clear()
{
    mpTable.reset();
    mCount = 0;
    mMin = mMax = mBlack = mWhite = 0;
    mPreset = VLK4_VideoLut_Preset_None;
    return EKV_STATUS_SUCCESS;
}

// Leaves the range alone, so count has to equal max - min + 1: Entry computes its index from the
// range, not from the count. The old entries are gone even if the new allocation fails.
EKVStatus VLK4VideoLut::AllocLutMemory(unsigned count)
{
    mpTable.reset();
    if (count != 0)
    {
        mpTable.reset(new (std::nothrow) int32_t[count]());
    }
    mCount = mpTable ? count : 0;
    return mpTable ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

// Unlike Clear, this keeps the range, the levels and the preset.
EKVStatus VLK4VideoLut::FreeLutMemory()
{
    mpTable.reset();
    mCount = 0;
    return EKV_STATUS_SUCCESS;
}

int VLK4VideoLut::GetPowerFunction(int input, double power)
{
    if (power == 0)
    {
        return 0;
    }
    const double span = static_cast<double>(mWhite) - mBlack;
    // Black and white on one level: every input lands on it.
    if (span == 0)
    {
        return mBlack;
    }
    const double x = (input - static_cast<double>(mBlack)) / span;
    // std::pow gives NaN for a negative base with a fractional power, so an input below black is
    // raised by its magnitude and gets its sign back. With black 0, white 1023 and power 2, input
    // 512 gives 256.
    const double y = x >= 0 ? std::pow(x, power) : -std::pow(-x, power);
    return VLK4TruncateDouble<int>(mBlack + std::trunc(y * span));
}

int VLK4VideoLut::ConvertLinToRec709(int input)
{
    // Scales by the number of levels and ignores black and white. With 1024 levels, input 512 is
    // 0.5 and comes out as 722, while input 10 is on the straight segment and gives 45. Negative
    // inputs also take that segment, so std::pow does not see them.
    const double n = static_cast<double>(mMax) - mMin + 1;
    const double x = input / n;
    const double y = x < cLinearLimit ? cLinearSlope * x : cScale * std::pow(x, cGamma) - cOffset;
    return std::clamp(VLK4TruncateDouble<int>(n * y), mMin, mMax);
}

int VLK4VideoLut::ConvertRec709ToLin(int input)
{
    const double n = static_cast<double>(mMax) - mMin + 1;
    const double x = input / n;
    // Undoes ConvertLinToRec709 up to truncation: with 1024 levels, 45 returns to 10, but 722
    // returns to 511 rather than 512.
    const double y = x < cVideoLimit ? x / cLinearSlope : std::pow((x + cOffset) / cScale, cInverseGamma);
    return std::clamp(VLK4TruncateDouble<int>(n * y), mMin, mMax);
}

VLK4VideoLut_Preset VLK4VideoLut::GetPreset() const
{
    return mPreset;
}

bool VLK4VideoLut::HasEntries() const
{
    return mpTable && mCount > 0;
}

// Does no bounds check: callers must test, clamp or walk the range first. On a range of -512 to
// 511, input 0 is index 512; the 64-bit subtraction keeps a wide range from overflowing.
int& VLK4VideoLut::Entry(int input)
{
    return mpTable[static_cast<size_t>(int64_t{input} - mMin)];
}
