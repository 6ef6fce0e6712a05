/*
 * Checks the arithmetic that ties frame numbers to time and to 48 kHz audio, for each supported
 * rate. One table gives the expected format, time code base and audio cadence, and two tests run
 * through it, while the others use single rates. Frame numbers start at 1, whereas Periods takes a
 * count of elapsed frames that starts at 0.
 */
#include "platform/sim/SimFrameRate.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct RateCase
{
    uint32_t numerator;
    uint32_t denominator;
    uint32_t videoFormat;
    uint32_t timeCodeBase;
    bool dropFrame;
    std::vector<uint32_t> cadence;
};

// A frame lasts denominator / numerator seconds. 48000 x 1001 / 24000 is exactly 2002 samples, but
// 48000 x 1001 / 30000 is 1601.6, so five frames share 8008 samples as 1602 and 1601 in turn.
const RateCase kRateCases[] = {
    {24000, 1001, 79, 24, false, {2002}}, {24, 1, 80, 24, false, {2000}},
    {25, 1, 81, 25, false, {1920}},       {30000, 1001, 82, 30, true, {1602, 1601, 1602, 1601, 1602}},
    {30, 1, 83, 30, false, {1600}},
};

TEST(SimFrameRateTest, EachRateNamesItsFormatTimeCodeAndAudioCadence)
{
    for (const RateCase& c : kRateCases)
    {
        SCOPED_TRACE(c.numerator);
        const SimFrameRate rate(c.numerator, c.denominator);
        EXPECT_EQ(c.numerator, rate.Numerator());
        EXPECT_EQ(c.denominator, rate.Denominator());
        EXPECT_EQ(c.videoFormat, rate.VideoFormat());
        EXPECT_EQ(c.timeCodeBase, rate.TimeCodeBase());
        EXPECT_EQ(c.dropFrame, rate.DropFrame());
        // Two rounds of the cadence, frame numbers from 1, each frame starting where the last ended.
        uint64_t expectedFirst = 0;
        // Goes one frame past the second round, to see the cadence begin again.
        for (uint32_t frame = 1; frame <= 2 * c.cadence.size() + 1; frame++)
        {
            EXPECT_EQ(c.cadence[(frame - 1) % c.cadence.size()], rate.AudioSamples(frame)) << frame;
            EXPECT_EQ(expectedFirst, rate.FirstAudioSample(frame)) << frame;
            expectedFirst += rate.AudioSamples(frame);
        }
    }
}

TEST(SimFrameRateTest, AudioKeepsExactlyToFortyEightKilohertz)
{
    for (const RateCase& c : kRateCases)
    {
        SCOPED_TRACE(c.numerator);
        const SimFrameRate rate(c.numerator, c.denominator);
        // After numerator frames, denominator seconds have passed: 48000 x denominator samples.
        EXPECT_EQ(uint64_t{48000} * c.denominator, rate.FirstAudioSample(c.numerator + 1));
    }
}

TEST(SimFrameRateTest, FrameTimesAreExact)
{
    // One period is 33366666.67 ns and is rounded down. The long span below has a result that fits
    // 64 bits, though multiplying frames, 1001 and 10^9 first would not.
    const SimFrameRate ntsc(30000, 1001);
    EXPECT_EQ(std::chrono::nanoseconds(0), ntsc.Periods(0));
    EXPECT_EQ(std::chrono::nanoseconds(33366666), ntsc.Periods(1));
    EXPECT_EQ(std::chrono::seconds(1001), ntsc.Periods(30000));
    // Far on, still exact: a million seconds' worth.
    EXPECT_EQ(std::chrono::seconds(1001000000), ntsc.Periods(uint64_t{30000} * 1000000));
    const SimFrameRate pal(25, 1);
    EXPECT_EQ(std::chrono::milliseconds(40), pal.Periods(1));
    EXPECT_DOUBLE_EQ(0.0, pal.Seconds(1));
    // Frame 51 comes 50 periods after frame 1: 50 / 25 = 2 seconds.
    EXPECT_DOUBLE_EQ(2.0, pal.Seconds(51));
    EXPECT_DOUBLE_EQ(1001.0 / 24000.0, SimFrameRate(24000, 1001).Seconds(2));
}

TEST(SimFrameRateTest, AnUnknownRateIsTheDefault)
{
    // 50 is not among the supported rates, so the object falls back to 24000/1001 as a whole,
    // format included.
    const SimFrameRate rate(50, 1);
    EXPECT_EQ(24000u, rate.Numerator());
    EXPECT_EQ(1001u, rate.Denominator());
    EXPECT_EQ(79u, rate.VideoFormat());
}

} // namespace
