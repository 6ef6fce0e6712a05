/*
 * Converts counts of frames, audio samples, clock ticks and microseconds into one another through
 * rates held as integers. The integer conversions build a multiplier and a divisor from the stored
 * rates and pass them to Scale, which divides without forming one large product; seconds given as
 * a double become whole nanoseconds or microseconds first. The static Convert overloads work on
 * rates passed in by the caller and can also take the single-product route. Changing the frame
 * rate leaves the audio and tick rates alone, and the tick rate starts out as the frequency of the
 * host counter.
 */
#include "ekvstuff/common/EKVTimeBase.h"
#include "ekvstuff/system/EKVTime.h"

#include <cmath>
#include <limits>

namespace
{
// 30000 / 1001 is about 29.97 frames per second; it is also the rate that an identifier without a
// table row falls back to.
constexpr int64_t kDefaultScale = 30000;
constexpr int64_t kDefaultDuration = 1001;
constexpr int64_t kDefaultAudioRate = 48000;
constexpr int64_t kMicrosecondsPerSecond = 1000000;
constexpr int64_t kNanosecondsPerSecond = 1000000000;
// Limits for the ratio of two frame periods. They are tighter than the 0.1% between a rate and its
// 1001 counterpart, so 30 and 29.97 stay distinct.
constexpr double kCloseLow = 0.9999;
constexpr double kCloseHigh = 1.0001;

int64_t CounterFrequency()
{
    return static_cast<int64_t>(EKVTime::GetSystemFrequency());
}

// Truncates toward zero; values beyond the 64-bit range stop at its ends, and NaN gives 0, so that an
// absurd number of seconds cannot turn into undefined behaviour.
int64_t TruncateToInt64(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    // As a double this literal rounds up to 2^63, which no longer fits in 64 signed bits, so
    // equality has to be caught here as well.
    if (value >= 9223372036854775807.0)
    {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -9223372036854775808.0)
    {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

// Searches the table in order. The result points into the table itself, and EKV_FrameRate_None,
// which has no row, gives nullptr.
const EKVFrameRateEntry* FindRow(EKV_FrameRate frameRate)
{
    for (const EKVFrameRateEntry& row : EKVFrameRateTable)
    {
        if (row.frameRate == frameRate)
        {
            return &row;
        }
    }
    return nullptr;
}
} // namespace

EKVTimeBase::EKVTimeBase()
    : mFrameTimeScale(kDefaultScale), mFrameDuration(kDefaultDuration), mAudioRate(kDefaultAudioRate),
      mTickRate(CounterFrequency())
{
}

EKVTimeBase::EKVTimeBase(int64_t scale, int64_t duration)
    : mFrameTimeScale(scale), mFrameDuration(duration), mAudioRate(kDefaultAudioRate),
      mTickRate(CounterFrequency())
{
}

EKVTimeBase::EKVTimeBase(int64_t scale, int64_t duration, int64_t audioRate)
    : mFrameTimeScale(scale), mFrameDuration(duration), mAudioRate(audioRate), mTickRate(CounterFrequency())
{
}

// The delegated constructor fills in the audio and tick rates, which SetEKVFrameRate does not
// touch.
EKVTimeBase::EKVTimeBase(EKV_FrameRate frameRate) : EKVTimeBase()
{
    SetEKVFrameRate(frameRate);
}

// Compares the stored terms, not the rate they express: 30000 / 1001 and 60000 / 2002 are unequal
// here, although IsCloseTo accepts them as the same rate.
bool EKVTimeBase::operator==(const EKVTimeBase& other) const
{
    return mFrameTimeScale == other.mFrameTimeScale && mFrameDuration == other.mFrameDuration &&
           mAudioRate == other.mAudioRate && mTickRate == other.mTickRate;
}

bool EKVTimeBase::operator!=(const EKVTimeBase& other) const
{
    return !(*this == other);
}

void EKVTimeBase::SetToDefault()
{
    mFrameTimeScale = kDefaultScale;
    mFrameDuration = kDefaultDuration;
    mAudioRate = kDefaultAudioRate;
    mTickRate = CounterFrequency();
}

void EKVTimeBase::SetEKVFrameRate(EKV_FrameRate frameRate)
{
    SetEKVFrameRatePrivate(frameRate);
}

void EKVTimeBase::SetEKVFrameRatePrivate(EKV_FrameRate frameRate)
{
    // The default goes in first, so an identifier that FindRow does not know leaves a usable 30000
    // / 1001 instead of the previous rate.
    mFrameTimeScale = kDefaultScale;
    mFrameDuration = kDefaultDuration;
    if (const EKVFrameRateEntry* row = FindRow(frameRate))
    {
        mFrameTimeScale = row->scale;
        mFrameDuration = row->duration;
    }
}

// Matches by closeness, so terms that are not in the table still find their row: 2997 / 100 has a
// period within 0.0001% of 1001 / 30000 and gives EKV_FrameRate_2997. A rate near no row, or one
// with a zero term, gives EKV_FrameRate_None.
EKV_FrameRate EKVTimeBase::GetEKVFrameRate() const
{
    for (const EKVFrameRateEntry& row : EKVFrameRateTable)
    {
        if (IsCloseTo(row.scale, row.duration))
        {
            return static_cast<EKV_FrameRate>(row.frameRate);
        }
    }
    return EKV_FrameRate_None;
}

// Stores both terms unchecked; a zero is dealt with later, by the methods that would divide by it.
void EKVTimeBase::SetFrameRate(int64_t scale, int64_t duration)
{
    mFrameTimeScale = scale;
    mFrameDuration = duration;
}

void EKVTimeBase::GetFrameRate(int64_t& scale, int64_t& duration) const
{
    scale = mFrameTimeScale;
    duration = mFrameDuration;
}

void EKVTimeBase::SetTickRate(int64_t rate)
{
    mTickRate = rate != 0 ? rate : CounterFrequency();
}

float EKVTimeBase::GetFramesPerSecond() const
{
    if (mFrameDuration == 0)
    {
        return 0.0f;
    }
    return static_cast<float>(mFrameTimeScale) / static_cast<float>(mFrameDuration);
}

double EKVTimeBase::GetFramesPerSecondDouble() const
{
    if (mFrameDuration == 0)
    {
        return 0.0;
    }
    return static_cast<double>(mFrameTimeScale) / static_cast<double>(mFrameDuration);
}

// Tells whether a second holds a fractional number of frames: 30000 % 1001 is 971, so true, while
// 25000 % 1000 is 0, so false.
bool EKVTimeBase::IsNonIntegralRatio() const
{
    if (mFrameDuration == 0)
    {
        return false;
    }
    return mFrameTimeScale % mFrameDuration != 0;
}

bool EKVTimeBase::IsCloseTo(const EKVTimeBase& other) const
{
    return IsCloseTo(other.mFrameTimeScale, other.mFrameDuration);
}

bool EKVTimeBase::IsCloseTo(int64_t scale, int64_t duration) const
{
    // A rate with a zero term has no period to compare; it is close to nothing.
    if (mFrameTimeScale == 0 || mFrameDuration == 0 || scale == 0 || duration == 0)
    {
        return false;
    }
    // Divides this frame period by the other one. For 30000 / 1000 against 30000 / 1001 the ratio
    // is 1000 / 1001, about 0.9990, which lies below the lower limit.
    const double ratio = (static_cast<double>(mFrameDuration) / static_cast<double>(mFrameTimeScale)) /
                         (static_cast<double>(duration) / static_cast<double>(scale));
    return ratio >= kCloseLow && ratio <= kCloseHigh;
}

int64_t EKVTimeBase::GetSystemTicks() const
{
    const int64_t counter = static_cast<int64_t>(EKVTime::GetSystemCounter());
    const int64_t frequency = CounterFrequency();
    // With equal rates the counter already has the wanted unit and is returned untouched.
    if (mTickRate == frequency)
    {
        return counter;
    }
    return Scale(counter, mTickRate, frequency, false);
}

// The value is split into a whole and a remainder part of the divisor before it is multiplied, so the
// product stays within 64 bits for every rate in use. Rounding adds half a divisor step, which only
// matters when the conversion goes from a finer to a coarser unit.
int64_t EKVTimeBase::Scale(int64_t value, int64_t multiplier, int64_t divisor, bool round)
{
    if (divisor == 0 || multiplier == 0)
    {
        return 0;
    }
    if (round)
    {
        // Half an output step, measured in input units. For samples to frames at 48000 Hz and
        // 30000 / 1001 it is 48048000 / 60000 = 800, so 1601 samples become 2401 and give frame 1,
        // where plain truncation gives 0.
        const int64_t half = divisor / (2 * multiplier);
        // Half a step is added away from zero, so negative values round as the mirror image of
        // positive ones. A zero input still gives 0, because half a step alone never reaches a
        // whole unit.
        value = value > 0 ? value + half : value - half;
    }
    // For 45000 frames to samples the multiplier is 48048000 and the divisor 30000: the whole part
    // gives 48048000, the remainder 15000 gives 24024000, together 72072000.
    return (value / divisor) * multiplier + ((value % divisor) * multiplier) / divisor;
}

// One product, as asked for; when that product would not fit in 64 bits the split form gives the
// exact result instead of an overflowed one.
int64_t EKVTimeBase::ScaleUnsplit(int64_t value, int64_t multiplier, int64_t divisor, bool round)
{
    if (divisor == 0 || multiplier == 0)
    {
        return 0;
    }
    int64_t rounded = value;
    if (round)
    {
        const int64_t half = divisor / (2 * multiplier);
        rounded = value > 0 ? value + half : value - half;
    }
    int64_t product = 0;
    if (__builtin_mul_overflow(rounded, multiplier, &product))
    {
        // Passes the original value and not the rounded one, because Scale adds its own half step
        // and would otherwise round twice.
        return Scale(value, multiplier, divisor, round);
    }
    return product / divisor;
}

// One frame lasts duration / scale seconds, which puts the duration in the multiplier. At the
// default rates one frame is 48048000 / 30000 = 1601.6 samples, returned as 1601 even with round
// set, since the half step 30000 / 96096000 is 0.
int64_t EKVTimeBase::FramesToSamples(int64_t frames, bool round) const
{
    return Scale(frames, mAudioRate * mFrameDuration, mFrameTimeScale, round);
}

int64_t EKVTimeBase::FramesToTicks(int64_t frames, bool round) const
{
    return Scale(frames, mTickRate * mFrameDuration, mFrameTimeScale, round);
}

int64_t EKVTimeBase::FramesToMicroseconds(int64_t frames, bool round) const
{
    return Scale(frames, kMicrosecondsPerSecond * mFrameDuration, mFrameTimeScale, round);
}

// The inverse of FramesToSamples with multiplier and divisor exchanged. Here the output unit is
// the coarser one, so round decides between the frame containing the sample and the nearest frame.
int64_t EKVTimeBase::SamplesToFrames(int64_t samples, bool round) const
{
    return Scale(samples, mFrameTimeScale, mFrameDuration * mAudioRate, round);
}

int64_t EKVTimeBase::SamplesToTicks(int64_t samples, bool round) const
{
    return Scale(samples, mTickRate, mAudioRate, round);
}

int64_t EKVTimeBase::SamplesToMicroseconds(int64_t samples, bool round) const
{
    return Scale(samples, kMicrosecondsPerSecond, mAudioRate, round);
}

// The tick rate joins the frame duration in the divisor, so the result depends on SetTickRate
// matching the source of the ticks.
int64_t EKVTimeBase::TicksToFrames(int64_t ticks, bool round) const
{
    return Scale(ticks, mFrameTimeScale, mFrameDuration * mTickRate, round);
}

int64_t EKVTimeBase::TicksToSamples(int64_t ticks, bool round) const
{
    return Scale(ticks, mAudioRate, mTickRate, round);
}

int64_t EKVTimeBase::TicksToMicroseconds(int64_t ticks, bool round) const
{
    return Scale(ticks, kMicrosecondsPerSecond, mTickRate, round);
}

int64_t EKVTimeBase::MicrosecondsToFrames(int64_t microseconds, bool round) const
{
    return Scale(microseconds, mFrameTimeScale, mFrameDuration * kMicrosecondsPerSecond, round);
}

int64_t EKVTimeBase::MicrosecondsToSamples(int64_t microseconds, bool round) const
{
    return Scale(microseconds, mAudioRate, kMicrosecondsPerSecond, round);
}

int64_t EKVTimeBase::MicrosecondsToTicks(int64_t microseconds, bool round) const
{
    return Scale(microseconds, mTickRate, kMicrosecondsPerSecond, round);
}

int64_t EKVTimeBase::SecondsToFrames(double seconds, bool round) const
{
    // Going through whole nanoseconds keeps the rest in integer arithmetic. Half a second is
    // 500000000 ns, which at 30000 / 1001 is 14.98 frames: 14 truncated, 15 rounded.
    const int64_t nanoseconds = TruncateToInt64(seconds * static_cast<double>(kNanosecondsPerSecond));
    return Scale(nanoseconds, mFrameTimeScale, mFrameDuration * kNanosecondsPerSecond, round);
}

int64_t EKVTimeBase::SecondsToSamples(double seconds, bool round) const
{
    const int64_t nanoseconds = TruncateToInt64(seconds * static_cast<double>(kNanosecondsPerSecond));
    return Scale(nanoseconds, mAudioRate, kNanosecondsPerSecond, round);
}

int64_t EKVTimeBase::SecondsToTicks(double seconds, bool round) const
{
    const int64_t nanoseconds = TruncateToInt64(seconds * static_cast<double>(kNanosecondsPerSecond));
    return Scale(nanoseconds, mTickRate, kNanosecondsPerSecond, round);
}

int64_t EKVTimeBase::SecondsToMicroseconds(double seconds, bool round) const
{
    // A double scales straight to microseconds, so no integer division follows; the fraction is
    // cut toward zero.
    return TruncateToInt64(seconds * static_cast<double>(kMicrosecondsPerSecond));
}

// The product is formed in doubles, so a large frame count loses precision rather than
// overflowing. A zero scale has no period and gives 0.
double EKVTimeBase::FramesToSeconds(int64_t frames) const
{
    if (mFrameTimeScale == 0)
    {
        return 0.0;
    }
    return (static_cast<double>(mFrameDuration) * static_cast<double>(frames)) /
           static_cast<double>(mFrameTimeScale);
}

double EKVTimeBase::SamplesToSeconds(int64_t samples) const
{
    if (mAudioRate == 0)
    {
        return 0.0;
    }
    return static_cast<double>(samples) / static_cast<double>(mAudioRate);
}

double EKVTimeBase::TicksToSeconds(int64_t ticks) const
{
    if (mTickRate == 0)
    {
        return 0.0;
    }
    return static_cast<double>(ticks) / static_cast<double>(mTickRate);
}

double EKVTimeBase::MicrosecondsToSeconds(int64_t microseconds) const
{
    return static_cast<double>(microseconds) / static_cast<double>(kMicrosecondsPerSecond);
}

int64_t EKVTimeBase::Convert(int64_t value, int64_t inScale, int64_t inDuration, int64_t outScale,
                             int64_t outDuration, bool round, bool split)
{
    // Frames times input period times output rate. Thirty frames at 30000 / 1001 shown at 25000 /
    // 1000 are 30 * 25025000 / 30000000 = 25.025, so 25.
    const int64_t multiplier = inDuration * outScale;
    const int64_t divisor = inScale * outDuration;
    return split ? Scale(value, multiplier, divisor, round) : ScaleUnsplit(value, multiplier, divisor, round);
}

// The same for plain rates in units per second: 480 samples at 48000 become 480 * 44100 / 48000 =
// 441 at 44100. Note that the output rate is the multiplier.
int64_t EKVTimeBase::Convert(int64_t value, int64_t inRate, int64_t outRate, bool round, bool split)
{
    return split ? Scale(value, outRate, inRate, round) : ScaleUnsplit(value, outRate, inRate, round);
}
