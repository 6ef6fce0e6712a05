#include "vlk4/common/VLK4LUTChannel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{

constexpr int cLastInput = 4095;
constexpr double cLastLevel = 4095.0;

constexpr VLK4LUTData cUnity = {1.0, 4095.0, 0.0, 0.0, 2047.5, 2047.5, 0, 0};

// One straight segment from (0, from) to (width, to), at position x within it. A segment without width
// holds its end level from its end on; one too narrow for its slope to be a number jumps to its end
// level right after its start. No division by zero reaches the table.
double Segment(double from, double to, double width, double x)
{
    if (width == 0)
    {
        return x >= 0 ? to : from;
    }
    const double slope = (to - from) / width;
    if (!std::isfinite(slope))
    {
        return x > 0 ? to : from;
    }
    return slope * x + from;
}

// The float of a parameter: values beyond the float range become infinities explicitly rather than
// through an undefined conversion.
float ToFloat(double value)
{
    if (value > FLT_MAX)
    {
        return HUGE_VALF;
    }
    if (value < -FLT_MAX)
    {
        return -HUGE_VALF;
    }
    return static_cast<float>(value);
}

} // namespace

VLK4LUTChannel::VLK4LUTChannel() : mData(cUnity) {}

VLK4LUTChannel::~VLK4LUTChannel() = default;

void VLK4LUTChannel::SetData(const VLK4LUTData* data)
{
    if (data != nullptr)
    {
        mData = *data;
    }
}

void VLK4LUTChannel::GetData(VLK4LUTData& data) const
{
    data = mData;
}

void VLK4LUTChannel::SetUnity()
{
    const uint32_t checksum = mData.checksum;
    mData = cUnity;
    mData.checksum = checksum;
}

EKVStatus VLK4LUTChannel::ConstructTable()
{
    const EKVStatus status = mTable.Init(cLastInput, 0);
    if (status <= 0)
    {
        return status;
    }
    const double low = mData.low;
    const double high = mData.high;
    for (int i = 0; i <= cLastInput; i++)
    {
        double v = 0;
        if (!mData.kneeEnabled)
        {
            v = Segment(low, high, cLastLevel, i);
        }
        else if (i <= mData.kneeInput)
        {
            v = Segment(low, mData.kneeOutput, mData.kneeInput, i);
        }
        else
        {
            v = Segment(mData.kneeOutput, high, cLastLevel - mData.kneeInput, i - mData.kneeInput);
        }
        v = GetPowerFunction(v) + mData.offset;
        int entry = 0;
        if (v > cLastLevel)
        {
            entry = cLastInput;
        }
        else if (v >= 0)
        {
            entry = static_cast<int>(v);
        }
        // Below 0, and NaN from non-numeric parameters, give 0.
        mTable.SetLUTValueForInputLevel(i, entry);
    }
    return EKV_STATUS_SUCCESS;
}

uint32_t VLK4LUTChannel::GenerateChecksum() const
{
    const double fields[] = {mData.power,  mData.high,      mData.low,
                             mData.offset, mData.kneeInput, mData.kneeOutput};
    uint32_t sum = 0;
    for (double field : fields)
    {
        const float value = ToFloat(field);
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            sum = Rotate(sum + ((bits >> shift) & 0xFF));
        }
    }
    return sum + static_cast<uint32_t>(mData.kneeEnabled);
}

void VLK4LUTChannel::SetChecksum(uint32_t checksum)
{
    mData.checksum = checksum;
}

uint32_t VLK4LUTChannel::GetChecksum() const
{
    return mData.checksum;
}

double VLK4LUTChannel::GetPowerFunction(double x) const
{
    const double low = mData.low;
    const double high = mData.high;
    const double span = high - low;
    // Low and high on one level (or beyond the numbers) leave nothing to shape.
    if (x < low || x > high || span == 0 || !std::isfinite(span))
    {
        return x;
    }
    return std::pow((x - low) / span, mData.power) * span + low;
}

double VLK4LUTChannel::Limit(double x) const
{
    return std::clamp(x, 0.0, cLastLevel);
}

uint32_t VLK4LUTChannel::Rotate(uint32_t x)
{
    return (x << 1) | (x >> 31);
}

VLK4VideoLut& VLK4LUTChannel::GetTable()
{
    return mTable;
}

bool VLK4LUTChannel::operator==(const VLK4LUTChannel& other) const
{
    return mData.power == other.mData.power && mData.high == other.mData.high &&
           mData.low == other.mData.low && mData.offset == other.mData.offset &&
           mData.kneeInput == other.mData.kneeInput && mData.kneeOutput == other.mData.kneeOutput &&
           mData.kneeEnabled == other.mData.kneeEnabled;
}

bool VLK4LUTChannel::operator!=(const VLK4LUTChannel& other) const
{
    return !(*this == other);
}
