/*
 * Checks the conversions between video frames, audio samples, microseconds and ticks, which work
 * from the rates held in one time base record. The fixture initialises a fresh record for each
 * test, and a test that needs another rate sets it before converting. The last argument of a
 * conversion chooses between truncation (false) and rounding (true). Calls that return a status
 * are expected to give 2 on success and -6 for a null record.
 */
#include "ekvdriver/vlk4/driver/VLK4TimeBase.h"

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
class VLK4TimeBaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(VLK4TimeBaseInitialize(&mTimeBase), 2); }

    _VLK4TimeBase mTimeBase{};
};

TEST_F(VLK4TimeBaseTest, StartsAt2997With48kHzAudioAndTheSystemCounter)
{
    int64_t scale = 0;
    int64_t duration = 0;
    int64_t rate = 0;
    ASSERT_EQ(VLK4TimeBaseGetFrameRate(&mTimeBase, &scale, &duration), 2);
    EXPECT_EQ(scale, 30000);
    EXPECT_EQ(duration, 1001);
    ASSERT_EQ(VLK4TimeBaseGetAudioRate(&mTimeBase, &rate), 2);
    EXPECT_EQ(rate, 48000);
    ASSERT_EQ(VLK4TimeBaseGetTickRate(&mTimeBase, &rate), 2);
    EXPECT_EQ(rate, static_cast<int64_t>(VLK4GetSystemFrequency()));
}

TEST_F(VLK4TimeBaseTest, ConversionsTruncateTowardZeroWithoutRounding)
{
    // One frame lasts 1001/30000 s, which at 48000 samples a second is 1601.6 samples. Truncation
    // drops the fraction on both sides of zero, so -1 gives -1601 and not -1602.
    EXPECT_EQ(VLK4FramesToSamples(&mTimeBase, 1, false), 1601);
    EXPECT_EQ(VLK4FramesToSamples(&mTimeBase, -1, false), -1601);
    EXPECT_EQ(VLK4SamplesToFrames(&mTimeBase, 1601, false), 0);
    EXPECT_EQ(VLK4MicrosecondsToSamples(&mTimeBase, 11, false), 0);
    // 30000 frames last exactly 1001 s, so this pair converts both ways without a remainder.
    EXPECT_EQ(VLK4FramesToMicroseconds(&mTimeBase, 30000, false), 1001000000);
    EXPECT_EQ(VLK4MicrosecondsToFrames(&mTimeBase, 1001000000, false), 30000);
    EXPECT_EQ(VLK4SamplesToMicroseconds(&mTimeBase, 48000, false), 1000000);
    // Zero must stay zero even when rounding is on.
    EXPECT_EQ(VLK4FramesToSamples(&mTimeBase, 0, true), 0);
}

// Rounded results are the nearest whole number, halves going away from zero.
TEST_F(VLK4TimeBaseTest, RoundingGoesToTheNearestWholeNumber)
{
    EXPECT_EQ(VLK4FramesToSamples(&mTimeBase, 1, true), 1602) << "1601.6";
    EXPECT_EQ(VLK4FramesToSamples(&mTimeBase, -1, true), -1602);
    EXPECT_EQ(VLK4SamplesToFrames(&mTimeBase, 1601, true), 1) << "0.9996";
    EXPECT_EQ(VLK4MicrosecondsToSamples(&mTimeBase, 11, true), 1) << "0.528";
    EXPECT_EQ(VLK4MicrosecondsToSamples(&mTimeBase, 10, true), 0) << "0.48";
    // At 48 kHz no whole number of microseconds falls on an exact half sample. At 1000 Hz a sample
    // lasts 1000 microseconds, so 1500 is exactly 1.5 and tests the tie.
    ASSERT_EQ(VLK4TimeBaseSetAudioRate(&mTimeBase, 1000), 2);
    EXPECT_EQ(VLK4MicrosecondsToSamples(&mTimeBase, 1500, true), 2) << "1.5 goes up";
    EXPECT_EQ(VLK4MicrosecondsToSamples(&mTimeBase, -1500, true), -2) << "-1.5 goes down";
    EXPECT_EQ(VLK4MicrosecondsToSamples(&mTimeBase, 1499, true), 1);
}

TEST_F(VLK4TimeBaseTest, LargeValuesDoNotOverflowTheIntermediateProduct)
{
    // A day of nanosecond ticks at 29.97: value x multiplier alone would exceed 64 bits.
    const int64_t ticks = 86400ll * 1000000000ll;
    ASSERT_EQ(VLK4TimeBaseSetTickRate(&mTimeBase, 1000000000), 2);
    // 86400 s x 30000 / 1001 is 2589410.59 frames, truncated.
    EXPECT_EQ(VLK4TicksToFrames(&mTimeBase, ticks, false), 2589410);
    EXPECT_EQ(VLK4TicksToMicroseconds(&mTimeBase, ticks, false), 86400000000ll);
    // The fraction of a frame lost above does not come back: the result is about 19.7 ms short of
    // a full day.
    EXPECT_EQ(VLK4FramesToTicks(&mTimeBase, 2589410, false), 86399980333333ll);
    EXPECT_EQ(VLK4TicksToSamples(&mTimeBase, ticks, false), 86400ll * 48000);
    EXPECT_EQ(VLK4SamplesToTicks(&mTimeBase, 48000, false), 1000000000);
    // Here the plain product would be 8.64e19, while a signed 64-bit value ends near 9.22e18.
    EXPECT_EQ(VLK4MicrosecondsToTicks(&mTimeBase, 86400000000ll, false), ticks);
}

TEST_F(VLK4TimeBaseTest, ATickRateOfZeroSelectsTheSystemCounter)
{
    // Another rate is set first, so that the system frequency read back below must come from the
    // zero and not from initialisation.
    ASSERT_EQ(VLK4TimeBaseSetTickRate(&mTimeBase, 90000), 2);
    ASSERT_EQ(VLK4TimeBaseSetTickRate(&mTimeBase, 0), 2);
    int64_t rate = 0;
    ASSERT_EQ(VLK4TimeBaseGetTickRate(&mTimeBase, &rate), 2);
    EXPECT_EQ(rate, static_cast<int64_t>(VLK4GetSystemFrequency()));

    // The clock moves between calls, so the tick value is held between two counter readings
    // instead of being compared for equality.
    const auto before = static_cast<int64_t>(VLK4GetSystemCounter());
    const int64_t ticks = VLK4GetSystemTicks(&mTimeBase);
    const auto after = static_cast<int64_t>(VLK4GetSystemCounter());
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);

    // At 1000 ticks a second the result is in milliseconds; dividing the bounds by 1000000 takes
    // the counter to run in nanoseconds. The earlier reading still serves as the lower bound.
    ASSERT_EQ(VLK4TimeBaseSetTickRate(&mTimeBase, 1000), 2);
    const int64_t milliseconds = VLK4GetSystemTicks(&mTimeBase);
    EXPECT_GE(milliseconds, after / 1000000);
    EXPECT_LE(milliseconds, static_cast<int64_t>(VLK4GetSystemCounter()) / 1000000);
}

TEST_F(VLK4TimeBaseTest, RateConversionsBetweenArbitraryRates)
{
    // The arguments are the value, its rate and the wanted rate: 48000 at 48000 a second is one
    // second, or 96000 at the new rate.
    EXPECT_EQ(VLK4ConvertRate(48000, 48000, 96000, false), 96000);
    EXPECT_EQ(VLK4ConvertRate(1, 3, 1, true), 0);
    EXPECT_EQ(VLK4ConvertRate(2, 3, 1, true), 1);
    // 24 frames at 24/1 are 23.976 frames at 24000/1001 rounded.
    EXPECT_EQ(VLK4ConvertRateScale(24, 24, 1, 24000, 1001, false), 23);
    EXPECT_EQ(VLK4ConvertRateScale(24, 24, 1, 24000, 1001, true), 24);
    EXPECT_EQ(VLK4ConvertRate(10, 0, 5, true), 0) << "no division by a zero rate";
}

// A conversion has no status to return, so for a null record it gives 0, which a caller cannot
// tell from a true zero.
TEST(VLK4TimeBase, AMissingRecordIsRefused)
{
    int64_t value = 0;
    EXPECT_EQ(VLK4TimeBaseInitialize(nullptr), -6);
    EXPECT_EQ(VLK4TimeBaseGetAudioRate(nullptr, &value), -6);
    EXPECT_EQ(VLK4FramesToSamples(nullptr, 1, false), 0);
}
} // namespace
