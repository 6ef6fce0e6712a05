/*
 * Provides the table of standard frame rates and a value type that holds one frame rate, one audio
 * rate and one tick rate and converts between the units they define. Calls that take or return an
 * identifier go through the table: setting copies the terms of a row into the object, and reading
 * looks for a row close to the stored terms. The conversions read the stored rates without
 * changing them, so the rates must be set before counts are converted. The static Convert
 * functions use no stored state.
 */
#pragma once

#include <cstdint>

// The standard frame rates, the identifiers of EKVFrameRateTable.
enum EKV_FrameRate : int32_t
{
    // Means no listed rate. It has no row in the table, so setting it selects the 30000 / 1001
    // default, and reading the identifier back then gives EKV_FrameRate_2997.
    EKV_FrameRate_None = 0,
    EKV_FrameRate_1498 = 1,
    EKV_FrameRate_1500 = 2,
    EKV_FrameRate_1798 = 3,
    EKV_FrameRate_1800 = 4,
    EKV_FrameRate_1898 = 5,
    EKV_FrameRate_1900 = 6,
    EKV_FrameRate_2398 = 7,
    EKV_FrameRate_2400 = 8,
    EKV_FrameRate_2500 = 9,
    EKV_FrameRate_2997 = 10,
    EKV_FrameRate_3000 = 11,
    EKV_FrameRate_4795 = 12,
    EKV_FrameRate_4800 = 13,
    EKV_FrameRate_5000 = 14,
    EKV_FrameRate_5994 = 15,
    EKV_FrameRate_6000 = 16,
};

// One row of EKVFrameRateTable: 24 bytes.
struct EKVFrameRateEntry
{
    int32_t frameRate;
    // Zero in every row; it fills the four bytes that the 8-byte alignment of scale requires after
    // the identifier.
    int32_t zero;
    int64_t scale;
    int64_t duration;
};

static_assert(sizeof(EKVFrameRateEntry) == 24);

// Must equal the number of rows. If it were larger, the spare entries would be zeroed and would
// match EKV_FrameRate_None in a search, giving a rate of 0 / 0.
inline constexpr int32_t kEKVFrameRateTableSize = 16;

// Frames per second are scale / duration: 24000 / 1001 is about 23.976. A duration of 1001 marks
// the fractional rates and 1000 the whole ones. A search takes the first match, and no two rows
// are close enough for their order to matter.
inline constexpr EKVFrameRateEntry EKVFrameRateTable[kEKVFrameRateTableSize] = {
    {EKV_FrameRate_1498, 0, 15000, 1001}, {EKV_FrameRate_1500, 0, 15000, 1000},
    {EKV_FrameRate_1798, 0, 18000, 1001}, {EKV_FrameRate_1800, 0, 18000, 1000},
    {EKV_FrameRate_1898, 0, 19000, 1001}, {EKV_FrameRate_1900, 0, 19000, 1000},
    {EKV_FrameRate_2398, 0, 24000, 1001}, {EKV_FrameRate_2400, 0, 24000, 1000},
    {EKV_FrameRate_2500, 0, 25000, 1000}, {EKV_FrameRate_2997, 0, 30000, 1001},
    {EKV_FrameRate_3000, 0, 30000, 1000}, {EKV_FrameRate_4795, 0, 48000, 1001},
    {EKV_FrameRate_4800, 0, 48000, 1000}, {EKV_FrameRate_5000, 0, 50000, 1000},
    {EKV_FrameRate_5994, 0, 60000, 1001}, {EKV_FrameRate_6000, 0, 60000, 1000},
};

// A frame rate (scale / duration frames per second), an audio sample rate and a tick rate, with exact
// integer conversions between frames, samples, ticks and wall time. A plain value; not locked.
//
// A rate of zero never divides: every conversion whose divisor or multiplier is zero gives 0.
class EKVTimeBase
{
public:
    EKVTimeBase();
    EKVTimeBase(int64_t scale, int64_t duration);
    EKVTimeBase(int64_t scale, int64_t duration, int64_t audioRate);
    explicit EKVTimeBase(EKV_FrameRate frameRate);
    virtual ~EKVTimeBase() = default;

    EKVTimeBase(const EKVTimeBase&) = default;
    EKVTimeBase& operator=(const EKVTimeBase&) = default;
    bool operator==(const EKVTimeBase& other) const;
    bool operator!=(const EKVTimeBase& other) const;

    void SetToDefault();

    // Replaces only the frame rate; the audio and tick rates stay as they were.
    void SetEKVFrameRate(EKV_FrameRate frameRate);
    void SetEKVFrameRatePrivate(EKV_FrameRate frameRate);
    EKV_FrameRate GetEKVFrameRate() const;

    void SetFrameRate(int64_t scale, int64_t duration);
    void GetFrameRate(int64_t& scale, int64_t& duration) const;
    int64_t GetFrameTimeScale() const { return mFrameTimeScale; }
    int64_t GetFrameDuration() const { return mFrameDuration; }
    void SetAudioRate(int64_t rate) { mAudioRate = rate; }
    int64_t GetAudioRate() const { return mAudioRate; }
    // 0 selects the host counter's frequency.
    void SetTickRate(int64_t rate);
    int64_t GetTickRate() const { return mTickRate; }

    float GetFramesPerSecond() const;
    double GetFramesPerSecondDouble() const;
    bool IsNonIntegralRatio() const;
    // Within 0.01% of the other frame rate; audio and tick rates take no part.
    bool IsCloseTo(const EKVTimeBase& other) const;
    bool IsCloseTo(int64_t scale, int64_t duration) const;

    // Reads the host counter and expresses it in this object's tick rate, so the result can be
    // passed to the tick conversions.
    int64_t GetSystemTicks() const;

    // With round false the integer conversions truncate toward zero; with round true they add half
    // an output step first, which shows only when the output unit is coarser than the input unit.
    int64_t FramesToSamples(int64_t frames, bool round) const;
    int64_t FramesToTicks(int64_t frames, bool round) const;
    int64_t FramesToMicroseconds(int64_t frames, bool round) const;
    int64_t SamplesToFrames(int64_t samples, bool round) const;
    int64_t SamplesToTicks(int64_t samples, bool round) const;
    int64_t SamplesToMicroseconds(int64_t samples, bool round) const;
    int64_t TicksToFrames(int64_t ticks, bool round) const;
    int64_t TicksToSamples(int64_t ticks, bool round) const;
    int64_t TicksToMicroseconds(int64_t ticks, bool round) const;
    int64_t MicrosecondsToFrames(int64_t microseconds, bool round) const;
    int64_t MicrosecondsToSamples(int64_t microseconds, bool round) const;
    int64_t MicrosecondsToTicks(int64_t microseconds, bool round) const;
    int64_t SecondsToFrames(double seconds, bool round) const;
    int64_t SecondsToSamples(double seconds, bool round) const;
    int64_t SecondsToTicks(double seconds, bool round) const;
    int64_t SecondsToMicroseconds(double seconds, bool round) const;

    double FramesToSeconds(int64_t frames) const;
    double SamplesToSeconds(int64_t samples) const;
    double TicksToSeconds(int64_t ticks) const;
    double MicrosecondsToSeconds(int64_t microseconds) const;

    // A frame count at one frame rate to the count at another.
    static int64_t Convert(int64_t value, int64_t inScale, int64_t inDuration, int64_t outScale,
                           int64_t outDuration, bool round, bool split);
    // Converts a count between two rates given in units per second. The split flag selects
    // division in two parts; without it a single product is tried first.
    static int64_t Convert(int64_t value, int64_t inRate, int64_t outRate, bool round, bool split);

private:
    // Computes value * multiplier / divisor; both helpers expect the caller to have combined the
    // rates into those two terms.
    static int64_t Scale(int64_t value, int64_t multiplier, int64_t divisor, bool round);
    static int64_t ScaleUnsplit(int64_t value, int64_t multiplier, int64_t divisor, bool round);

    // Frames per second are mFrameTimeScale / mFrameDuration, so one frame lasts mFrameDuration /
    // mFrameTimeScale seconds.
    int64_t mFrameTimeScale;
    int64_t mFrameDuration;
    int64_t mAudioRate;
    // Ticks per second. Copied along with the object, so a copy reads ticks in the same unit.
    int64_t mTickRate;
};
