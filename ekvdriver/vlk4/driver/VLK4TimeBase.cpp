/*
 * Converts times between video frames, audio samples, clock ticks and microseconds, using the
 * rates kept in a time base. A frame lasts frameDuration / frameTimeScale seconds; the other units
 * are plain counts per second. Each conversion reduces to one multiplier and one divisor for
 * Convert, which also does the rounding. The time base must be initialised before use, and a null
 * one makes the conversions return 0.
 */
#include "ekvdriver/vlk4/driver/VLK4TimeBase.h"

#include "ekvdriver/vlk4/driver/VLK4OS.h"

namespace
{
constexpr int64_t kMicrosecondsPerSecond = 1000000;

// value x multiplier / divisor. The value is split into a quotient and a remainder of the divisor
// before it is multiplied, so the product stays in range for any value whose result does.
int64_t Convert(int64_t value, int64_t multiplier, int64_t divisor, bool round)
{
    // A rate of zero ends up here when it forms the divisor, so the conversion gives 0 instead of
    // a division fault.
    if (divisor == 0)
    {
        return 0;
    }
    // The sign moves to the multiplier, because the rounding test below needs a positive divisor.
    if (divisor < 0)
    {
        multiplier = -multiplier;
        divisor = -divisor;
    }
    const int64_t quotient = value / divisor;
    const int64_t remainder = value % divisor;
    // With the default rates, 3 frames to samples means multiplier 48048000 and divisor 30000. The
    // quotient is 0, the remainder 3 and the part 144144000, which gives 4804. Division truncates
    // towards zero, so -3 frames give -4804.
    const int64_t part = remainder * multiplier;
    int64_t result = quotient * multiplier + part / divisor;
    if (round)
    {
        // The dropped fraction is (part mod divisor) / divisor and has the sign of the result.
        const int64_t fraction = part % divisor;
        const int64_t magnitude = fraction < 0 ? -fraction : fraction;
        // Asks whether the fraction is at least half the divisor, without doubling it, which could
        // overflow. In the example of 3 frames the fraction is 24000, and 24000 >= 6000 raises
        // 4804 to 4805. Exact halves move away from zero: 1/2 becomes 1 and -1/2 becomes -1.
        if (magnitude >= divisor - magnitude)
        {
            result += fraction < 0 ? -1 : 1;
        }
    }
    return result;
}

int64_t SystemFrequency()
{
    return static_cast<int64_t>(VLK4GetSystemFrequency());
}
} // namespace

EKVStatus VLK4TimeBaseInitialize(_VLK4TimeBase* timeBase)
{
    if (timeBase == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // 30000 / 1001 is about 29.97 frames per second.
    timeBase->frameTimeScale = 30000;
    timeBase->frameDuration = 1001;
    timeBase->audioSampleRate = 48000;
    timeBase->tickRate = SystemFrequency();
    return VLK4_STATUS_SUCCESS;
}

// The values are not checked. With a scale of 0 the conversions from frames return 0, and with a
// duration of 0 those to frames do too.
EKVStatus VLK4TimeBaseSetFrameRate(_VLK4TimeBase* timeBase, int64_t scale, int64_t duration)
{
    if (timeBase == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    timeBase->frameTimeScale = scale;
    timeBase->frameDuration = duration;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4TimeBaseGetFrameRate(const _VLK4TimeBase* timeBase, int64_t* scale, int64_t* duration)
{
    if (timeBase == nullptr || scale == nullptr || duration == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *scale = timeBase->frameTimeScale;
    *duration = timeBase->frameDuration;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4TimeBaseSetAudioRate(_VLK4TimeBase* timeBase, int64_t rate)
{
    if (timeBase == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    timeBase->audioSampleRate = rate;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4TimeBaseGetAudioRate(const _VLK4TimeBase* timeBase, int64_t* rate)
{
    if (timeBase == nullptr || rate == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *rate = timeBase->audioSampleRate;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4TimeBaseSetTickRate(_VLK4TimeBase* timeBase, int64_t rate)
{
    if (timeBase == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // A rate of 0 selects the system counter's own frequency, in which case VLK4GetSystemTicks
    // needs no conversion.
    timeBase->tickRate = rate != 0 ? rate : SystemFrequency();
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4TimeBaseGetTickRate(const _VLK4TimeBase* timeBase, int64_t* rate)
{
    if (timeBase == nullptr || rate == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *rate = timeBase->tickRate;
    return VLK4_STATUS_SUCCESS;
}

// At the default rates a frame holds 1601.6 samples, so only multiples of five frames come out
// whole: 5 frames are 8008 samples.
int64_t VLK4FramesToSamples(const _VLK4TimeBase* tb, int64_t frames, bool round)
{
    return tb ? Convert(frames, tb->audioSampleRate * tb->frameDuration, tb->frameTimeScale, round) : 0;
}

int64_t VLK4FramesToTicks(const _VLK4TimeBase* tb, int64_t frames, bool round)
{
    return tb ? Convert(frames, tb->tickRate * tb->frameDuration, tb->frameTimeScale, round) : 0;
}

int64_t VLK4FramesToMicroseconds(const _VLK4TimeBase* tb, int64_t frames, bool round)
{
    return tb ? Convert(frames, kMicrosecondsPerSecond * tb->frameDuration, tb->frameTimeScale, round) : 0;
}

int64_t VLK4SamplesToFrames(const _VLK4TimeBase* tb, int64_t samples, bool round)
{
    return tb ? Convert(samples, tb->frameTimeScale, tb->frameDuration * tb->audioSampleRate, round) : 0;
}

// The frame rate plays no part in conversions between samples, ticks and microseconds.
int64_t VLK4SamplesToTicks(const _VLK4TimeBase* tb, int64_t samples, bool round)
{
    return tb ? Convert(samples, tb->tickRate, tb->audioSampleRate, round) : 0;
}

int64_t VLK4SamplesToMicroseconds(const _VLK4TimeBase* tb, int64_t samples, bool round)
{
    return tb ? Convert(samples, kMicrosecondsPerSecond, tb->audioSampleRate, round) : 0;
}

int64_t VLK4TicksToFrames(const _VLK4TimeBase* tb, int64_t ticks, bool round)
{
    return tb ? Convert(ticks, tb->frameTimeScale, tb->frameDuration * tb->tickRate, round) : 0;
}

int64_t VLK4TicksToSamples(const _VLK4TimeBase* tb, int64_t ticks, bool round)
{
    return tb ? Convert(ticks, tb->audioSampleRate, tb->tickRate, round) : 0;
}

int64_t VLK4TicksToMicroseconds(const _VLK4TimeBase* tb, int64_t ticks, bool round)
{
    return tb ? Convert(ticks, kMicrosecondsPerSecond, tb->tickRate, round) : 0;
}

int64_t VLK4MicrosecondsToFrames(const _VLK4TimeBase* tb, int64_t microseconds, bool round)
{
    return tb ? Convert(microseconds, tb->frameTimeScale, tb->frameDuration * kMicrosecondsPerSecond, round)
              : 0;
}

int64_t VLK4MicrosecondsToSamples(const _VLK4TimeBase* tb, int64_t microseconds, bool round)
{
    return tb ? Convert(microseconds, tb->audioSampleRate, kMicrosecondsPerSecond, round) : 0;
}

int64_t VLK4MicrosecondsToTicks(const _VLK4TimeBase* tb, int64_t microseconds, bool round)
{
    return tb ? Convert(microseconds, tb->tickRate, kMicrosecondsPerSecond, round) : 0;
}

int64_t VLK4GetSystemTicks(const _VLK4TimeBase* tb)
{
    if (tb == nullptr)
    {
        return 0;
    }
    const int64_t counter = static_cast<int64_t>(VLK4GetSystemCounter());
    const int64_t frequency = SystemFrequency();
    // Scales the counter to the time base's tick rate, truncating. At a frequency of 10000000 and
    // a tick rate of 90000, a counter of 25000000 splits into 2 and 5000000, giving 180000 + 45000
    // = 225000.
    return tb->tickRate == frequency ? counter : Convert(counter, tb->tickRate, frequency, false);
}

// The output rate is the multiplier and the input rate the divisor: 441 at a rate of 44100 becomes
// 480 at 48000.
int64_t VLK4ConvertRate(int64_t value, int64_t inRate, int64_t outRate, bool round)
{
    return Convert(value, outRate, inRate, round);
}

// Converts frame counts between two frame rates, each given as scale and duration. 100 frames at
// 30000 / 1001 become 100 x 25025 / 30000 at 25 / 1, which is 83.
int64_t VLK4ConvertRateScale(int64_t value, int64_t inScale, int64_t inDuration, int64_t outScale,
                             int64_t outDuration, bool round)
{
    return Convert(value, inDuration * outScale, inScale * outDuration, round);
}
