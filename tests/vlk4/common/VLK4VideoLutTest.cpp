/*
 * Checks a lookup table that maps integer input levels to integer values: its range, preset
 * curves, chaining, reversal, copying and loading. Table() builds a filled table by running Init
 * before GenerateLut, because a table without entries refuses to generate, and At() reads single
 * points back. Calls answer with a status number, where 2 is success and the negative numbers are
 * refusals. The black and white levels are state that the power curve reads, so they have to be
 * set before the table is generated.
 */
#include "vlk4/common/VLK4VideoLut.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The status check does not stop the test, so a refused read returns -99999, which no table here
// holds, and the caller's comparison fails as well.
int At(VLK4VideoLut& lut, int input)
{
    int value = -99999;
    EXPECT_EQ(2, lut.GetLUTValueForInputLevel(input, value));
    return value;
}

// The range is 0 to last, which also puts black at 0 and white at last. Invert over 0 to 1023
// therefore gives 1023 - 23 = 1000 at input 23.
VLK4VideoLut Table(int last, VLK4VideoLut_Preset preset, double a = 0, double b = 0)
{
    VLK4VideoLut lut;
    EXPECT_EQ(2, lut.Init(last, 0));
    EXPECT_EQ(2, lut.GenerateLut(preset, a, b));
    return lut;
}

TEST(VLK4VideoLutTest, InitTakesTheRangeEitherWayRoundWithLevelsAtItsEnds)
{
    VLK4VideoLut lut;
    unsigned count = 7;
    EXPECT_EQ(2, lut.GetNumEntries(count));
    EXPECT_EQ(0u, count);
    // Both ends of the range have an entry: 1023 + 512 + 1 = 1536.
    EXPECT_EQ(2, lut.Init(1023, -512));
    int max = 0, min = 0, black = 0, white = 0;
    lut.GetMaxMinInputLevel(max, min);
    lut.GetBlackWhiteInputLevel(black, white);
    lut.GetNumEntries(count);
    EXPECT_EQ(1023, max);
    EXPECT_EQ(-512, min);
    EXPECT_EQ(-512, black);
    EXPECT_EQ(1023, white);
    EXPECT_EQ(1536u, count);
    EXPECT_EQ(0, At(lut, 100));

    // The refused size still costs the table its old entries. After it, generating, reading and
    // writing answer -6 until there are entries again.
    EXPECT_EQ(-2, lut.AllocLutMemory(0));
    lut.GetNumEntries(count);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(-6, lut.GenerateLut(VLK4_VideoLut_Preset_Unity, 0, 0));
    int value = 0;
    EXPECT_EQ(-6, lut.GetLUTValueForInputLevel(0, value));
    EXPECT_EQ(-6, lut.SetLUTValueForInputLevel(0, 1));
    EXPECT_EQ(2, lut.Clear());
    lut.GetMaxMinInputLevel(max, min);
    EXPECT_EQ(0, max);
    EXPECT_EQ(VLK4_VideoLut_Preset_None, lut.GetPreset());
}

TEST(VLK4VideoLutTest, InputsOutsideTheRangeAreClampedOnReadAndRefusedOnWrite)
{
    VLK4VideoLut lut = Table(4095, VLK4_VideoLut_Preset_Invert);
    EXPECT_EQ(2, lut.SetLUTValueForInputLevel(0, 77));
    // Input -5 reads entry 0, which holds the 77 just written, and 5000 reads entry 4095, where
    // the inverted curve is 0.
    EXPECT_EQ(77, At(lut, -5));
    EXPECT_EQ(0, At(lut, 5000));
    EXPECT_EQ(-4, lut.SetLUTValueForInputLevel(-5, 1));
    EXPECT_EQ(-4, lut.SetLUTValueForInputLevel(4096, 1));
    EXPECT_EQ(77, At(lut, 0));
}

TEST(VLK4VideoLutTest, PresetCurves)
{
    // For Clip, a is the upper limit and b the lower. Results are cut down to integers, not
    // rounded: power 2 at 512 is 512 x 512 / 1023 = 256.25, so 256, and power -2 at 256 is the
    // square root of 256 x 1023, about 511.7, so 511. Input 10 of LinToRec709 lies on the straight
    // part near black, 4.5 x 10 = 45.
    const struct
    {
        VLK4VideoLut_Preset preset;
        double a, b;
        std::vector<std::pair<int, int>> points;
    } cases[] = {
        {VLK4_VideoLut_Preset_Unity, 0, 0, {{0, 0}, {517, 517}, {1023, 1023}}},
        {VLK4_VideoLut_Preset_Invert, 0, 0, {{0, 1023}, {1023, 0}, {23, 1000}}},
        {VLK4_VideoLut_Preset_Clip,
         900,
         100,
         {{0, 100}, {99, 100}, {100, 100}, {500, 500}, {901, 900}, {1023, 900}}},
        {VLK4_VideoLut_Preset_Clip, 900.9, 100.9, {{100, 100}, {901, 900}}},
        {VLK4_VideoLut_Preset_Power, 2, 0, {{0, 0}, {512, 256}, {1023, 1023}}},
        // A negative power is the reciprocal of its magnitude.
        {VLK4_VideoLut_Preset_Power, -2, 0, {{0, 0}, {256, 511}, {1023, 1023}}},
        {VLK4_VideoLut_Preset_Power, 0, 0, {{0, 0}, {512, 0}, {1023, 0}}},
        {VLK4_VideoLut_Preset_LinToRec709, 0, 0, {{10, 45}, {100, 293}, {512, 722}, {1023, 1023}}},
        {VLK4_VideoLut_Preset_Rec709ToLin, 0, 0, {{100, 22}, {512, 265}, {0, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.preset << " " << c.a << " " << c.b);
        VLK4VideoLut lut = Table(1023, c.preset, c.a, c.b);
        EXPECT_EQ(c.preset, lut.GetPreset());
        for (const auto& point : c.points)
        {
            EXPECT_EQ(point.second, At(lut, point.first)) << point.first;
        }
    }
    // A preset without a curve is recorded and leaves the entries.
    VLK4VideoLut lut = Table(1023, VLK4_VideoLut_Preset_Invert);
    EXPECT_EQ(2, lut.GenerateLut(static_cast<VLK4VideoLut_Preset>(9), 0, 0));
    EXPECT_EQ(9u, lut.GetPreset());
    EXPECT_EQ(1023, At(lut, 0));
}

TEST(VLK4VideoLutTest, BlackAndWhiteOnOneLevelGiveAFlatPowerCurve)
{
    VLK4VideoLut lut;
    ASSERT_EQ(2, lut.Init(1023, 0));
    // Equal levels leave a span of zero to scale by, so the curve needs a case of its own: each
    // entry takes the shared level.
    lut.SetBlackWhiteInputLevel(512, 512);
    ASSERT_EQ(2, lut.GenerateLut(VLK4_VideoLut_Preset_Power, 2.2, 0));
    for (int i = 0; i <= 1023; i++)
    {
        ASSERT_EQ(512, At(lut, i)) << i;
    }
    // A power so steep that the curve leaves the integers saturates instead of overflowing.
    lut.SetBlackWhiteInputLevel(0, 1);
    // With a span of 1, input 1023 stands for 1023 to the power 1000, while input 1 stays exactly
    // 1.
    ASSERT_EQ(2, lut.GenerateLut(VLK4_VideoLut_Preset_Power, 1000, 0));
    EXPECT_EQ(2147483647, At(lut, 1023));
    EXPECT_EQ(1, At(lut, 1));
}

TEST(VLK4VideoLutTest, ChainingAppliesTheTablesInTheOrderNamed)
{
    VLK4VideoLut clip = Table(1023, VLK4_VideoLut_Preset_Clip, 900, 100);
    VLK4VideoLut append = Table(1023, VLK4_VideoLut_Preset_Invert);
    // The ends tell the two orders apart: input 0 inverts to 1023 and clips to 900 here, but clips
    // to 100 and inverts to 923 when prepended. Input 500 gives 523 both ways.
    ASSERT_EQ(2, append.AppendLUT(clip)); // clip(invert(i))
    EXPECT_EQ(900, At(append, 0));
    EXPECT_EQ(523, At(append, 500));
    EXPECT_EQ(100, At(append, 1023));
    VLK4VideoLut prepend = Table(1023, VLK4_VideoLut_Preset_Invert);
    ASSERT_EQ(2, prepend.PrependLUT(clip)); // invert(clip(i))
    EXPECT_EQ(923, At(prepend, 0));
    EXPECT_EQ(523, At(prepend, 500));
    EXPECT_EQ(123, At(prepend, 1023));

    VLK4VideoLut empty;
    // An empty table is refused on either side, and the receiver keeps its entries.
    EXPECT_EQ(-6, append.AppendLUT(empty));
    EXPECT_EQ(-6, empty.PrependLUT(clip));
    EXPECT_EQ(900, At(append, 0));
}

TEST(VLK4VideoLutTest, TheReverseOfUnityEndsEachRampOneEntryEarly)
{
    VLK4VideoLut unity = Table(1023, VLK4_VideoLut_Preset_Unity);
    VLK4VideoLut reverse;
    // The receiver starts without entries and takes its size from the source.
    ASSERT_EQ(2, reverse.ReverseLUT(unity));
    for (int i = 0; i <= 1022; i++)
    {
        ASSERT_EQ(i + 1, At(reverse, i)) << i;
    }
    EXPECT_EQ(1023, At(reverse, 1023));
    EXPECT_EQ(VLK4_VideoLut_Preset_Unity, reverse.GetPreset());

    // A table that doubles: its reverse halves, rising by one every second entry.
    VLK4VideoLut doubled = Table(1023, VLK4_VideoLut_Preset_Unity);
    for (int i = 0; i <= 511; i++)
    {
        doubled.SetLUTValueForInputLevel(i, 2 * i);
    }
    // Entries from 512 up still hold unity, so the table falls back after its doubled half and
    // just the lowest outputs are compared.
    ASSERT_EQ(2, reverse.ReverseLUT(doubled));
    EXPECT_EQ(0, At(reverse, 0)); // 0 + (1 - 0) x 1 / 2
    EXPECT_EQ(1, At(reverse, 1));
    EXPECT_EQ(1, At(reverse, 2));
    EXPECT_EQ(2, At(reverse, 3));

    VLK4VideoLut empty;
    EXPECT_EQ(-2, reverse.ReverseLUT(empty));
    // A table's reverse of itself reads the table as it was.
    VLK4VideoLut self = Table(1023, VLK4_VideoLut_Preset_Unity);
    // Source and destination are one object here, so writing in place would feed reversed entries
    // back into the search.
    ASSERT_EQ(2, self.ReverseLUT(self));
    EXPECT_EQ(1, At(self, 0));
}

TEST(VLK4VideoLutTest, CopiesOwnTheirEntries)
{
    VLK4VideoLut original = Table(1023, VLK4_VideoLut_Preset_Invert);
    VLK4VideoLut copy(original);
    VLK4VideoLut assigned;
    assigned = original;
    // Changing the original after both copies were made would show up in them if the entries were
    // shared.
    original.SetLUTValueForInputLevel(0, 5);
    EXPECT_EQ(1023, At(copy, 0));
    EXPECT_EQ(1023, At(assigned, 0));
    EXPECT_EQ(VLK4_VideoLut_Preset_Invert, copy.GetPreset());

    VLK4VideoLut& alias = assigned;
    // Self-assignment must not release the entries before copying them.
    assigned = alias;
    EXPECT_EQ(1023, At(assigned, 0));

    VLK4VideoLut empty;
    assigned = empty;
    unsigned count = 1;
    assigned.GetNumEntries(count);
    EXPECT_EQ(0u, count);
}

TEST(VLK4VideoLutTest, LoadLutTakesSignedSixteenBitValues)
{
    short values[] = {-1, 5, 32767};
    VLK4VideoLut lut;
    ASSERT_EQ(2, lut.LoadLut(3, values));
    int max = 0, min = 0;
    lut.GetMaxMinInputLevel(max, min);
    EXPECT_EQ(2, max);
    EXPECT_EQ(0, min);
    // The sign has to survive: read as unsigned, -1 would come back as 65535.
    EXPECT_EQ(-1, At(lut, 0));
    EXPECT_EQ(32767, At(lut, 2));
    EXPECT_EQ(-6, lut.LoadLut(3, nullptr));
}

} // namespace
