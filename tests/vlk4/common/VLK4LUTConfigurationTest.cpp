/*
 * Checks the lookup tables that turn 12-bit input levels into output levels for three channels.
 * Curve data is stored per channel first, and the table follows it only when Construct runs, so
 * the tests set data, construct and then read entries through At. Ordinary curves are compared at
 * chosen points, while degenerate ones are walked over the full table to show that it stays in
 * range and never falls. Checksums are tested apart from the curves, since storing one and
 * generating one are separate operations.
 */
#include "vlk4/common/VLK4LUTConfiguration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Reads one table entry. The starting value lies far outside 0 to 4095, so a lookup that writes
// nothing cannot pass for a real level. A fatal ASSERT cannot be used here because it needs a
// function returning void.
int At(VLK4VideoLut& lut, int input)
{
    int value = -99999;
    EXPECT_EQ(2, lut.GetLUTValueForInputLevel(input, value));
    return value;
}

// The fields in order are power, high level, low level, offset, knee input, knee output, knee flag
// and checksum. Power 1 from 0 to 4095 without offset maps each input to itself.
VLK4LUTData Unity()
{
    return {1.0, 4095.0, 0.0, 0.0, 2047.5, 2047.5, 0, 0};
}

TEST(VLK4LUTConfigurationTest, AFreshConfigurationHoldsUnityTablesWithTheUnityChecksum)
{
    VLK4LUTConfiguration configuration;
    for (unsigned channel = 0; channel < 3; channel++)
    {
        SCOPED_TRACE(channel);
        VLK4VideoLut& lut = configuration.GetLUT(channel);
        unsigned count = 0;
        lut.GetNumEntries(count);
        ASSERT_EQ(4096u, count);
        for (int i = 0; i <= 4095; i++)
        {
            ASSERT_EQ(i, At(lut, i));
        }
        EXPECT_EQ(0x8B090F78u, configuration.GenerateChecksum(channel));
        // Generating a checksum does not store it, so the stored one is still 0.
        EXPECT_EQ(0u, configuration.GetChecksum(channel));
    }
    // GetLUT returns a reference and so must name some table: a channel past the last falls back
    // to channel 0, while both checksum calls answer 0.
    EXPECT_EQ(&configuration.GetLUT(0), &configuration.GetLUT(3));
    EXPECT_EQ(0u, configuration.GenerateChecksum(3));
    EXPECT_EQ(0u, configuration.GetChecksum(3));
}

TEST(VLK4LUTConfigurationTest, ChannelDataIsCopiedWholeAndBuiltOnlyOnConstruct)
{
    VLK4LUTConfiguration configuration;
    VLK4LUTData data = Unity();
    data.offset = 100;
    data.kneeEnabled = 1;
    data.checksum = 0x12345678;
    EXPECT_EQ(2, configuration.SetChannelData(1, &data));
    // Channels run from 0 to 2; channel 3 is refused with -4, here and in the calls below.
    EXPECT_EQ(-4, configuration.SetChannelData(3, &data));
    VLK4LUTData read = {};
    EXPECT_EQ(-4, configuration.GetChannelData(3, read));
    ASSERT_EQ(2, configuration.GetChannelData(1, read));
    EXPECT_EQ(100.0, read.offset);
    EXPECT_EQ(1, read.kneeEnabled);
    EXPECT_EQ(0x12345678u, read.checksum);
    EXPECT_EQ(0x12345678u, configuration.GetChecksum(1));
    // The knee flag adds itself to the checksum.
    data.offset = 0;
    // With the offset back at 0 only the knee flag differs from unity, so the result is 0x8B090F78
    // + 1. The stored 0x12345678 plays no part in it.
    configuration.SetChannelData(2, &data);
    EXPECT_EQ(0x8B090F79u, configuration.GenerateChecksum(2));

    // The new offset has not reached the table yet, so entry 0 still holds its unity value. After
    // Construct input 0 gives 100, and input 4000 gives 4100, clipped to 4095.
    EXPECT_EQ(0, At(configuration.GetLUT(1), 0));
    EXPECT_EQ(2, configuration.Construct(1));
    EXPECT_EQ(100, At(configuration.GetLUT(1), 0));
    EXPECT_EQ(4095, At(configuration.GetLUT(1), 4000));
    EXPECT_EQ(-4, configuration.Construct(3));
    EXPECT_EQ(2, configuration.SetChecksum(0, 7));
    EXPECT_EQ(7u, configuration.GetChecksum(0));
    EXPECT_EQ(-4, configuration.SetChecksum(3, 7));
}

TEST(VLK4LUTConfigurationTest, CurvesShapeBetweenTheLevelsAndClipToTheTable)
{
    // Each point pairs an input with its expected output. In the square case input 2048 gives 2048
    // * 2048 / 4095, about 1024.25, held as 1024. In the knee case input 512 is halfway to the
    // knee and gives 500. With offset -100 input 50 would give -50 and is clipped to 0.
    const struct
    {
        const char* name;
        VLK4LUTData data;
        std::vector<std::pair<int, int>> points;
    } cases[] = {
        {"invert", {1.0, 0.0, 4095.0, 0.0, 2047.5, 2047.5, 0, 0}, {{0, 4095}, {4095, 0}}},
        {"levels", {1.0, 3000.0, 1000.0, 0.0, 2047.5, 2047.5, 0, 0}, {{0, 1000}, {4095, 3000}}},
        // Linear from 0 to 1000 at input 1024, then to 4095 at the end.
        {"knee", {1.0, 4095.0, 0.0, 0.0, 1024.0, 1000.0, 1, 0}, {{512, 500}, {1024, 1000}, {4095, 4095}}},
        {"square", {2.0, 4095.0, 0.0, 0.0, 2047.5, 2047.5, 0, 0}, {{0, 0}, {2048, 1024}, {4095, 4095}}},
        {"negative offset",
         {1.0, 4095.0, 0.0, -100.0, 2047.5, 2047.5, 0, 0},
         {{50, 0}, {100, 0}, {4095, 3995}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VLK4LUTConfiguration configuration;
        configuration.SetChannelData(0, &c.data);
        ASSERT_EQ(2, configuration.Construct());
        for (const auto& point : c.points)
        {
            EXPECT_EQ(point.second, At(configuration.GetLUT(0), point.first)) << point.first;
        }
    }
}

TEST(VLK4LUTConfigurationTest, DegenerateSpansGiveFiniteMonotoneTables)
{
    // Converting a NaN or an infinity to int is undefined in C++, so such values have to be
    // settled while the curve is still in floating point.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        VLK4LUTData data;
        // Expected entries at input 0 and at input 4095. For the knee at 1e-320, 4095 divided by
        // that width overflows a double, so the curve must jump from 0 to its top without using
        // the slope as a number.
        int first, last;
    } cases[] = {
        // High and low on one level: flat there.
        {"one level", {2.2, 1000.0, 1000.0, 0.0, 2047.5, 2047.5, 0, 0}, 1000, 1000},
        {"one level, knee", {2.2, 1000.0, 1000.0, 0.0, 2047.5, 1000.0, 1, 0}, 1000, 1000},
        {"one level above the table", {1.0, 5000.0, 5000.0, 0.0, 2047.5, 2047.5, 0, 0}, 4095, 4095},
        // A knee at input 0: the first segment has no width and the curve starts at the knee output.
        {"knee at 0", {1.0, 4095.0, 0.0, 0.0, 0.0, 500.0, 1, 0}, 500, 4095},
        // A knee at the last input: the second segment has no width.
        {"knee at the end", {1.0, 4095.0, 0.0, 0.0, 4095.0, 4095.0, 1, 0}, 0, 4095},
        {"knee narrower than a number", {1.0, 4095.0, 0.0, 0.0, 1e-320, 4095.0, 1, 0}, 0, 4095},
        // A line too steep to be a number rises at once.
        {"infinite high", {1.0, inf, 0.0, 0.0, 2047.5, 2047.5, 0, 0}, 0, 4095},
        {"no number anywhere", {nan, nan, nan, nan, nan, nan, 1, 0}, 0, 0},
        {"no number for the power", {nan, 4095.0, 0.0, 0.0, 2047.5, 2047.5, 0, 0}, 0, 4095},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VLK4LUTConfiguration configuration;
        configuration.SetChannelData(2, &c.data);
        ASSERT_EQ(2, configuration.Construct(2));
        VLK4VideoLut& lut = configuration.GetLUT(2);
        // Starts below the lowest level so that the first entry passes the rising check.
        int previous = -1;
        for (int i = 0; i <= 4095; i++)
        {
            const int value = At(lut, i);
            ASSERT_GE(value, 0) << i;
            ASSERT_LE(value, 4095) << i;
            ASSERT_GE(value, previous) << i;
            previous = value;
        }
        EXPECT_EQ(c.first, At(lut, 0));
        EXPECT_EQ(c.last, At(lut, 4095));
    }
}

TEST(VLK4LUTConfigurationTest, ChannelsCompareTheirCurvesNotTheirChecksums)
{
    VLK4LUTChannel a;
    VLK4LUTChannel b;
    b.SetChecksum(99);
    EXPECT_TRUE(a == b);
    VLK4LUTData data = Unity();
    data.kneeEnabled = 1;
    b.SetData(&data);
    // The data carries its own checksum field, so 99 is set again after SetData. That way the 99
    // read further down shows that SetUnity resets the curve but leaves the checksum alone.
    b.SetChecksum(99);
    EXPECT_TRUE(a != b);
    b.SetUnity();
    EXPECT_TRUE(a == b);
    EXPECT_EQ(99u, b.GetChecksum());
    // Rotates left by one bit: the top bit wraps round to bit 0 while the old bit 0 moves to bit
    // 1, giving 3.
    EXPECT_EQ(0x00000003u, VLK4LUTChannel::Rotate(0x80000001u));
    EXPECT_EQ(4095.0, a.Limit(5000.0));
    EXPECT_EQ(0.0, a.Limit(-1.0));
    // A negative input passes through the power function unchanged; clipping to 0 is the work of
    // Limit.
    EXPECT_EQ(-1.0, a.GetPowerFunction(-1.0));
}

} // namespace
