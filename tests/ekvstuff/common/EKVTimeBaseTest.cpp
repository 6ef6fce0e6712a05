/*
 * Checks EKVTimeBase against literal results: its defaults, the standard rate table, the lookup of
 * a rate, the comparisons, and the conversions between frames, samples, ticks, microseconds and
 * seconds. A frame rate is a pair, scale over duration, and the expected values follow from that
 * pair together with the audio and tick rates. Each test builds its own objects; what they share
 * is constant.
 */
#include "ekvstuff/common/EKVTimeBase.h"
#include "ekvstuff/system/EKVTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Read once from the host at start-up. It is the tick rate expected by default and again after a
// tick rate of zero is set.
const int64_t kCounterFrequency = static_cast<int64_t>(EKVTime::GetSystemFrequency());

// Frames per second are scale / duration, so 30000 and 1001 stand for about 29.97. The rows must
// keep the order of EKVFrameRateTable, because one test compares the two by index.
struct RateRow
{
    EKV_FrameRate id;
    int64_t scale;
    int64_t duration;
};

// The standard rates as the recorder's formats name them, written out independently of the table.
const RateRow kStandardRates[] = {
    {EKV_FrameRate_1498, 15000, 1001}, {EKV_FrameRate_1500, 15000, 1000}, {EKV_FrameRate_1798, 18000, 1001},
    {EKV_FrameRate_1800, 18000, 1000}, {EKV_FrameRate_1898, 19000, 1001}, {EKV_FrameRate_1900, 19000, 1000},
    {EKV_FrameRate_2398, 24000, 1001}, {EKV_FrameRate_2400, 24000, 1000}, {EKV_FrameRate_2500, 25000, 1000},
    {EKV_FrameRate_2997, 30000, 1001}, {EKV_FrameRate_3000, 30000, 1000}, {EKV_FrameRate_4795, 48000, 1001},
    {EKV_FrameRate_4800, 48000, 1000}, {EKV_FrameRate_5000, 50000, 1000}, {EKV_FrameRate_5994, 60000, 1001},
    {EKV_FrameRate_6000, 60000, 1000},
};
} // namespace

// Checks the defaults one by one and then that SetToDefault brings a changed object back to them.
TEST(EKVTimeBase, DefaultsAreNtscVideoAt48kHzCountedInHostTicks)
{
    const EKVTimeBase timeBase;
    EXPECT_EQ(timeBase.GetFrameTimeScale(), 30000);
    EXPECT_EQ(timeBase.GetFrameDuration(), 1001);
    EXPECT_EQ(timeBase.GetAudioRate(), 48000);
    EXPECT_EQ(timeBase.GetTickRate(), kCounterFrequency);

    // Frame rate, audio rate and tick rate all start out different, so a value that SetToDefault
    // missed would break the equality below.
    EKVTimeBase changed(25, 1, 96000);
    changed.SetTickRate(1000);
    changed.SetToDefault();
    EXPECT_EQ(changed, timeBase);
}

TEST(EKVTimeBase, TableHoldsSixteenRowsOf24Bytes)
{
    // 16 rows of 24 bytes are 384. The size is asserted first because the loop then indexes both
    // tables.
    ASSERT_EQ(sizeof(EKVFrameRateTable), 16 * 24u);
    for (int i = 0; i < kEKVFrameRateTableSize; ++i)
    {
        EXPECT_EQ(EKVFrameRateTable[i].frameRate, kStandardRates[i].id);
        EXPECT_EQ(EKVFrameRateTable[i].zero, 0);
        EXPECT_EQ(EKVFrameRateTable[i].scale, kStandardRates[i].scale);
        EXPECT_EQ(EKVFrameRateTable[i].duration, kStandardRates[i].duration);
    }
}

// A round trip: the identifier sets scale and duration, and the lookup has to find the same
// identifier from that pair.
TEST(EKVTimeBase, EveryStandardRateIsSetAndFoundAgain)
{
    for (const RateRow& row : kStandardRates)
    {
        const EKVTimeBase timeBase(row.id);
        EXPECT_EQ(timeBase.GetFrameTimeScale(), row.scale) << row.id;
        EXPECT_EQ(timeBase.GetFrameDuration(), row.duration) << row.id;
        EXPECT_EQ(timeBase.GetAudioRate(), 48000);
        EXPECT_EQ(timeBase.GetEKVFrameRate(), row.id);
    }
}

// An identifier that is not in the table falls back to 30000/1001, both in the constructor and in
// the setter.
TEST(EKVTimeBase, UnknownRateIdentifiersGiveNtsc)
{
    for (int id : {0, 17, -1, 1000})
    {
        const EKVTimeBase timeBase(static_cast<EKV_FrameRate>(id));
        EXPECT_EQ(timeBase.GetFrameTimeScale(), 30000) << id;
        EXPECT_EQ(timeBase.GetFrameDuration(), 1001) << id;
        EXPECT_EQ(timeBase.GetAudioRate(), 48000) << id;
    }

    // Audio and tick rates differ from the defaults here, to show that the setter replaces the
    // frame rate and leaves the other two alone.
    EKVTimeBase timeBase(25000, 1000, 96000);
    timeBase.SetTickRate(1000);
    timeBase.SetEKVFrameRate(static_cast<EKV_FrameRate>(99));
    EXPECT_EQ(timeBase.GetFrameTimeScale(), 30000);
    EXPECT_EQ(timeBase.GetFrameDuration(), 1001);
    EXPECT_EQ(timeBase.GetAudioRate(), 96000);
    EXPECT_EQ(timeBase.GetTickRate(), 1000);
    timeBase.SetEKVFrameRatePrivate(EKV_FrameRate_5000);
    EXPECT_EQ(timeBase.GetFrameTimeScale(), 50000);
    EXPECT_EQ(timeBase.GetFrameDuration(), 1000);
}

// The lookup compares rates as ratios with a relative tolerance, so a pair need not be spelled as
// in the table.
TEST(EKVTimeBase, RateLookupUsesATenThousandthWindow)
{
    // 29.97 differs from 30000/1001 by about one part in a million, well inside the window.
    EXPECT_EQ(EKVTimeBase(2997, 100).GetEKVFrameRate(), EKV_FrameRate_2997);
    EXPECT_EQ(EKVTimeBase(30000, 1000).GetEKVFrameRate(), EKV_FrameRate_3000);
    EXPECT_EQ(EKVTimeBase(20, 1).GetEKVFrameRate(), EKV_FrameRate_None);
    // 0.02% away from 25 is outside the window.
    EXPECT_EQ(EKVTimeBase(25005, 1000).GetEKVFrameRate(), EKV_FrameRate_None);
    // 25.002 is 0.008% above 25 and still matches, which with the case above puts the limit
    // between 0.008% and 0.02%.
    EXPECT_EQ(EKVTimeBase(250020, 10000).GetEKVFrameRate(), EKV_FrameRate_2500);
}

TEST(EKVTimeBase, ClosenessIgnoresAudioAndTicksButEqualityDoesNot)
{
    EKVTimeBase a(30000, 1001, 48000);
    // 60000/2002 is the same rate as 30000/1001 in other numbers, so the pair is close without
    // being equal.
    EKVTimeBase b(60000, 2002, 44100);
    b.SetTickRate(1000);
    EXPECT_TRUE(a.IsCloseTo(b));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);

    EKVTimeBase c(a);
    EXPECT_TRUE(c == a);
    c.SetAudioRate(44100);
    EXPECT_TRUE(c != a);
    c = a;
    EXPECT_TRUE(c == a);
}

TEST(EKVTimeBase, FramesPerSecondAndIntegralRatio)
{
    EXPECT_NEAR(EKVTimeBase(30000, 1001).GetFramesPerSecondDouble(), 29.97002997, 1e-8);
    EXPECT_NEAR(EKVTimeBase(30000, 1001).GetFramesPerSecond(), 29.97003f, 1e-4f);
    // A zero duration gives a rate of zero instead of a division by it.
    EXPECT_EQ(EKVTimeBase(30000, 0).GetFramesPerSecond(), 0.0f);
    EXPECT_EQ(EKVTimeBase(30000, 0).GetFramesPerSecondDouble(), 0.0);
    EXPECT_TRUE(EKVTimeBase(30000, 1001).IsNonIntegralRatio());
    EXPECT_FALSE(EKVTimeBase(25000, 1000).IsNonIntegralRatio());
}

// One row of the conversion table: the call wrapped in a lambda, its expected result, and a name
// that identifies the row when it fails.
struct ConversionCase
{
    const char* name;
    std::function<int64_t(const EKVTimeBase&)> convert;
    int64_t expected;
};

TEST(EKVTimeBase, IntegerConversionsTruncateOrRoundByOneRule)
{
    // 30000/1001 frames per second, 48000 samples per second, ticks in microseconds.
    EKVTimeBase tb(30000, 1001, 48000);
    // With a million ticks a second, ticks and microseconds are the same unit, which is why 77
    // maps to 77 both ways.
    tb.SetTickRate(1000000);
    // One frame is 48000 x 1001 / 30000 = 1601.6 samples. Without rounding the fraction is dropped
    // toward zero, so 1 gives 1601 and -1 gives -1601, while 5 frames are exactly 8008. 1601
    // samples are just under a frame: 0 when truncated, 1 when rounded. Half a second is 14.985
    // frames, hence 14 and 15.
    const ConversionCase cases[] = {
        {"FramesToSamples(1)", [](const EKVTimeBase& t) { return t.FramesToSamples(1, false); }, 1601},
        {"FramesToSamples(1, round)", [](const EKVTimeBase& t) { return t.FramesToSamples(1, true); }, 1601},
        {"FramesToSamples(-1)", [](const EKVTimeBase& t) { return t.FramesToSamples(-1, false); }, -1601},
        {"FramesToSamples(5)", [](const EKVTimeBase& t) { return t.FramesToSamples(5, false); }, 8008},
        {"SamplesToFrames(1601)", [](const EKVTimeBase& t) { return t.SamplesToFrames(1601, false); }, 0},
        {"SamplesToFrames(1601, round)", [](const EKVTimeBase& t) { return t.SamplesToFrames(1601, true); },
         1},
        {"SamplesToFrames(-1601, round)", [](const EKVTimeBase& t) { return t.SamplesToFrames(-1601, true); },
         -1},
        {"SamplesToFrames(8008)", [](const EKVTimeBase& t) { return t.SamplesToFrames(8008, false); }, 5},
        {"MicrosecondsToSamples(11, round)",
         [](const EKVTimeBase& t) { return t.MicrosecondsToSamples(11, true); }, 1},
        {"MicrosecondsToSamples(11)", [](const EKVTimeBase& t) { return t.MicrosecondsToSamples(11, false); },
         0},
        {"FramesToMicroseconds(30)", [](const EKVTimeBase& t) { return t.FramesToMicroseconds(30, false); },
         1001000},
        {"MicrosecondsToFrames(1001000)",
         [](const EKVTimeBase& t) { return t.MicrosecondsToFrames(1001000, false); }, 30},
        {"FramesToTicks(30)", [](const EKVTimeBase& t) { return t.FramesToTicks(30, false); }, 1001000},
        {"TicksToFrames(1001000)", [](const EKVTimeBase& t) { return t.TicksToFrames(1001000, false); }, 30},
        {"TicksToSamples(1000)", [](const EKVTimeBase& t) { return t.TicksToSamples(1000, false); }, 48},
        {"TicksToSamples(10, round)", [](const EKVTimeBase& t) { return t.TicksToSamples(10, true); }, 0},
        {"TicksToSamples(11, round)", [](const EKVTimeBase& t) { return t.TicksToSamples(11, true); }, 1},
        {"SamplesToTicks(48)", [](const EKVTimeBase& t) { return t.SamplesToTicks(48, false); }, 1000},
        {"SamplesToMicroseconds(1)", [](const EKVTimeBase& t) { return t.SamplesToMicroseconds(1, false); },
         20},
        {"TicksToMicroseconds(77)", [](const EKVTimeBase& t) { return t.TicksToMicroseconds(77, false); },
         77},
        {"MicrosecondsToTicks(77)", [](const EKVTimeBase& t) { return t.MicrosecondsToTicks(77, false); },
         77},
        {"SecondsToFrames(1001)", [](const EKVTimeBase& t) { return t.SecondsToFrames(1001.0, false); },
         30000},
        {"SecondsToFrames(-1001)", [](const EKVTimeBase& t) { return t.SecondsToFrames(-1001.0, false); },
         -30000},
        {"SecondsToFrames(0.5)", [](const EKVTimeBase& t) { return t.SecondsToFrames(0.5, false); }, 14},
        {"SecondsToFrames(0.5, round)", [](const EKVTimeBase& t) { return t.SecondsToFrames(0.5, true); },
         15},
        {"SecondsToSamples(0.5)", [](const EKVTimeBase& t) { return t.SecondsToSamples(0.5, false); }, 24000},
        {"SecondsToTicks(0.25)", [](const EKVTimeBase& t) { return t.SecondsToTicks(0.25, false); }, 250000},
        {"SecondsToMicroseconds(1.5)",
         [](const EKVTimeBase& t) { return t.SecondsToMicroseconds(1.5, true); }, 1500000},
        {"SecondsToMicroseconds(-2.0000019)",
         [](const EKVTimeBase& t) { return t.SecondsToMicroseconds(-2.0000019, true); }, -2000001},
    };
    for (const ConversionCase& c : cases)
    {
        EXPECT_EQ(c.convert(tb), c.expected) << c.name;
    }
}

// Zero has no sign to round along, so the flag must not push it to 1 or -1.
TEST(EKVTimeBase, ZeroConvertsToZeroWithOrWithoutRounding)
{
    EKVTimeBase tb(30000, 1001, 48000);
    tb.SetTickRate(1000000);
    for (bool round : {false, true})
    {
        EXPECT_EQ(tb.FramesToSamples(0, round), 0);
        EXPECT_EQ(tb.SamplesToFrames(0, round), 0);
        EXPECT_EQ(tb.TicksToSamples(0, round), 0);
        EXPECT_EQ(tb.MicrosecondsToFrames(0, round), 0);
        EXPECT_EQ(tb.SecondsToFrames(0.0, round), 0);
    }
}

TEST(EKVTimeBase, SplitArithmeticStaysExactWhereOneProductWouldOverflow)
{
    const EKVTimeBase tb(30000, 1001, 48000);
    const int64_t frames = int64_t{1} << 40; // times 48,048,000 exceeds 2^63
    // The exact value is 1760977823046041.6, so the last digit shows both full precision and
    // truncation. The 48048000 below is 48000 x 1001, the same ratio written as plain rates.
    EXPECT_EQ(tb.FramesToSamples(frames, false), 1760977823046041);
    EXPECT_EQ(EKVTimeBase::Convert(frames, 30000, 48048000, false, true), 1760977823046041);
    // Asked for as one product, the conversion still gives the exact result instead of an overflow.
    EXPECT_EQ(EKVTimeBase::Convert(frames, 30000, 48048000, false, false), 1760977823046041);
}

// Covers both static forms: one takes a scale and duration for each side, the other a single rate
// for each side. The last two flags ask for rounding and for split arithmetic.
TEST(EKVTimeBase, StaticConversionsBetweenRates)
{
    // 48 frames at 24 a second last two seconds, which is 50 frames at 25.
    EXPECT_EQ(EKVTimeBase::Convert(48, 24000, 1000, 25000, 1000, false, true), 50);
    EXPECT_EQ(EKVTimeBase::Convert(48, 24000, 1000, 25000, 1000, false, false), 50);
    // 1001 x 1001 / 1000 is 1002.001, truncated to 1002.
    EXPECT_EQ(EKVTimeBase::Convert(1001, 30000, 1001, 30000, 1000, false, true), 1002);
    EXPECT_EQ(EKVTimeBase::Convert(48000, 48000, 96000, false, true), 96000);
    // 3 x 1 / 2 is 1.5: 1 without rounding and 2 with it, whichever arithmetic is asked for.
    EXPECT_EQ(EKVTimeBase::Convert(3, 2, 1, false, false), 1);
    EXPECT_EQ(EKVTimeBase::Convert(3, 2, 1, true, false), 2);
    EXPECT_EQ(EKVTimeBase::Convert(3, 2, 1, true, true), 2);
}

TEST(EKVTimeBase, FloatingConversions)
{
    EKVTimeBase tb(30000, 1001, 48000);
    tb.SetTickRate(1000);
    // 30 x 1001 / 30000 = 1.001; the fraction survives because the result is a double.
    EXPECT_DOUBLE_EQ(tb.FramesToSeconds(30), 1.001);
    EXPECT_DOUBLE_EQ(tb.SamplesToSeconds(24000), 0.5);
    EXPECT_DOUBLE_EQ(tb.TicksToSeconds(1500), 1.5);
    EXPECT_DOUBLE_EQ(tb.MicrosecondsToSeconds(2500000), 2.5);
}

// Puts a zero in each rate in turn and then in all of them, and requires plain results instead of
// a division by zero.
TEST(EKVTimeBase, ZeroRatesNeverDivide)
{
    std::vector<EKVTimeBase> bases;
    bases.emplace_back(0, 1001, 48000);
    bases.emplace_back(30000, 0, 48000);
    bases.emplace_back(30000, 1001, 0);
    bases.emplace_back(0, 0, 0);
    for (const EKVTimeBase& tb : bases)
    {
        for (bool round : {false, true})
        {
            // Every conversion whose terms include the zero rate gives 0.
            EXPECT_EQ(tb.SamplesToFrames(100, round) * tb.FramesToSamples(100, round), 0);
            EXPECT_EQ(tb.TicksToFrames(100, round) * tb.FramesToTicks(100, round), 0);
            // The product is zero if either direction gives zero. It also holds when the audio
            // rate is the sole zero: 100 microseconds are about 0.003 of a frame, which is 0 with
            // or without rounding.
            EXPECT_EQ(tb.MicrosecondsToFrames(100, round) * tb.FramesToMicroseconds(100, round), 0);
            // The results from here to the end of the loop are dropped on purpose; the point is
            // that the calls return, as an integer division by zero would typically end the
            // program.
            tb.SamplesToTicks(100, round);
            tb.SamplesToMicroseconds(100, round);
            tb.TicksToSamples(100, round);
            tb.MicrosecondsToSamples(100, round);
            tb.SecondsToFrames(1.0, round);
            tb.SecondsToSamples(1.0, round);
        }
        // In floating point a zero divisor does not trap but yields NaN or infinity, so those are
        // looked for by name.
        EXPECT_FALSE(std::isnan(tb.FramesToSeconds(10)));
        EXPECT_FALSE(std::isinf(tb.FramesToSeconds(10)));
        EXPECT_FALSE(std::isinf(tb.SamplesToSeconds(10)));
        if (tb.GetFrameTimeScale() == 0 || tb.GetFrameDuration() == 0)
        {
            EXPECT_EQ(tb.GetEKVFrameRate(), EKV_FrameRate_None);
        }
    }
    EXPECT_EQ(EKVTimeBase(30000, 1001, 0).FramesToSamples(5, true), 0);
    EXPECT_EQ(EKVTimeBase(30000, 1001, 0).SamplesToSeconds(5), 0.0);
    EXPECT_EQ(EKVTimeBase(0, 1001, 48000).FramesToSeconds(5), 0.0);
    EXPECT_EQ(EKVTimeBase::Convert(5, 0, 1, 25, 1, true, true), 0);
    EXPECT_EQ(EKVTimeBase::Convert(5, 0, 25, true, false), 0);
    // Two undefined rates do not count as close, even though their numbers are identical.
    EXPECT_FALSE(EKVTimeBase(0, 0).IsCloseTo(EKVTimeBase(0, 0)));
    EXPECT_FALSE(EKVTimeBase(30000, 0).IsNonIntegralRatio());
}

TEST(EKVTimeBase, AbsurdSecondsStopAtTheRangeInsteadOfOverflowing)
{
    const EKVTimeBase tb(30000, 1001, 48000);
    // Converting a double outside the range of int64_t is undefined in C++, so such values must be
    // held at the limits, and NaN, which has no nearest integer, becomes 0.
    EXPECT_EQ(tb.SecondsToMicroseconds(1e300, false), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(tb.SecondsToMicroseconds(-1e300, false), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(tb.SecondsToMicroseconds(std::nan(""), false), 0);
    EXPECT_GT(tb.SecondsToSamples(1e300, false), 0);
}

// The counter keeps running, so no exact value can be expected. Each reading is taken between two
// direct reads of the host counter and must fall between them.
TEST(EKVTimeBase, SystemTicksFollowTheTickRate)
{
    EKVTimeBase tb;
    tb.SetTickRate(1000);
    EXPECT_EQ(tb.GetTickRate(), 1000);
    const int64_t before = static_cast<int64_t>(EKVTime::GetSystemCounter());
    const int64_t milliseconds = tb.GetSystemTicks();
    const int64_t after = static_cast<int64_t>(EKVTime::GetSystemCounter());
    // The divisor is the number of host counts in a millisecond, which relies on a counter of at
    // least 1000 Hz. At 1,000,000,000 Hz it is 1,000,000.
    EXPECT_GE(milliseconds, before / (kCounterFrequency / 1000));
    EXPECT_LE(milliseconds, after / (kCounterFrequency / 1000));

    // Zero selects the host's own frequency, so GetSystemTicks then returns unscaled counts that
    // can be compared with the counter directly.
    tb.SetTickRate(0);
    EXPECT_EQ(tb.GetTickRate(), kCounterFrequency);
    const int64_t rawBefore = static_cast<int64_t>(EKVTime::GetSystemCounter());
    const int64_t raw = tb.GetSystemTicks();
    const int64_t rawAfter = static_cast<int64_t>(EKVTime::GetSystemCounter());
    EXPECT_GE(raw, rawBefore);
    EXPECT_LE(raw, rawAfter);
}
