/*
 * Checks a scaler element that keeps its settings as register and value pairs, read back here
 * through GetValue. Construction fixes the register numbers and default values; RasterSetup,
 * ModifyRasterOutputs and SetBoxMapping then overwrite some of the values. Successive calls on one
 * element build on each other, so their order within a test matters.
 */
#include "vlk4/widgets/ScalerElementDvr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

constexpr uint32_t kBase = 0x100;
// The registers of the 23 pairs, relative to the base.
const uint32_t kRegisters[23] = {0,  1,  2,  3,  4,  8,  9,  10, 11, 12, 16, 17,
                                 18, 19, 24, 25, 26, 27, 32, 33, 34, 35, 36};

TEST(ScalerElementDvrTest, AFreshElementHasFullCropsAndAUnityRatio)
{
    const ScalerElementDvr element(kBase);
    EXPECT_EQ(kBase, element.GetBase());
    EXPECT_EQ(128u, element.GetMinimumBlankWidth());
    // The walk pins the order of the pairs as well as their values, so kRegisters needs an entry
    // for each of the cPairCount pairs.
    for (unsigned i = 0; i < ScalerElementDvr::cPairCount; i++)
    {
        const uint32_t offset = kRegisters[i];
        SCOPED_TRACE(offset);
        EXPECT_EQ(kBase + offset, element.GetPairs()[i].reg);
        const uint32_t expected = offset == 32                                                  ? 0x100000u
                                  : (offset == 1 || offset == 3 || offset == 9 || offset == 11) ? 8191u
                                                                                                : 0u;
        EXPECT_EQ(expected, element.GetPairs()[i].value);
    }
}

TEST(ScalerElementDvrTest, RasterSetupFillsThePointersAndTheRasterMachine)
{
    ScalerElementDvr element(kBase);
    // A vertical element of 1080p30: 4400 samples a line on the internal clock, 1920 active, 1125 lines,
    // 1080 active.
    element.RasterSetup(4400, 1920, 1125, 1080, 5);
    // Sizes arrive in derived forms: 1080 doubled gives 2160 at offset 25 and, less one, 2159 at
    // 17; 1920 less one gives 1919 at 19. Offsets 1 and 32 keep their construction defaults.
    const struct
    {
        uint32_t offset;
        uint32_t value;
    } expected[] = {{4, 0},    {12, 1080 << 12}, {16, 0}, {17, 2159}, {18, 0},   {19, 1919},
                    {24, 128}, {25, 2160},       {26, 5}, {27, 1920}, {1, 8191}, {32, 0x100000}};
    for (const auto& e : expected)
    {
        EXPECT_EQ(e.value, element.GetValue(kBase + e.offset)) << e.offset;
    }

    // The blank is twice the cross total less the cross active, with a floor of 128: 1180 - 1080
    // doubles to 200, while 1090 - 1080 gives 20 and is raised. 1144 lands exactly on the floor.
    const struct
    {
        unsigned crossTotal;
        unsigned crossActive;
        EKVStatus status;
        uint32_t blank;
    } blanks[] = {{1090, 1080, 2, 128},
                  {1180, 1080, 2, 200},
                  {1144, 1080, 2, 128},
                  {1145, 1080, 2, 130},
                  {1080, 1080, 2, 128},
                  // A cross-active size above the total is refused; the element keeps its last raster
                  // (the row above) rather than a blank width wrapped past its 16-bit field.
                  {1000, 1080, -4, 128},
                  {0, 1, -4, 128}};
    for (const auto& b : blanks)
    {
        EXPECT_EQ(b.status, element.RasterSetup(0, 1920, b.crossTotal, b.crossActive, 5)) << b.crossTotal;
        EXPECT_EQ(b.blank, element.GetValue(kBase + 24)) << b.crossTotal;
    }
}

TEST(ScalerElementDvrTest, RasterOutputsAreFixedWithTheirOwnBlankFor720p50)
{
    ScalerElementDvr element(0);
    element.RasterSetup(1125, 1080, 4400, 1920, 45);
    element.ModifyRasterOutputs(VLK4_VideoFormat_1280x720p_5000);
    EXPECT_EQ(5360u, element.GetValue(24));
    EXPECT_EQ(2560u, element.GetValue(25));
    EXPECT_EQ(30u, element.GetValue(26));
    EXPECT_EQ(720u, element.GetValue(27));
    // Still 1080 - 1 from RasterSetup: the output fix leaves this pointer alone.
    EXPECT_EQ(1079u, element.GetValue(19));
    element.ModifyRasterOutputs(VLK4_VideoFormat_1920x1080p_2500);
    EXPECT_EQ(4040u, element.GetValue(24));
}

TEST(ScalerElementDvrTest, BoxMappings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The ratio is (in1 - in0 + 1) / (out1 - out0 + 1) with 20 fraction bits, cut rather than
    // rounded: 1 / 100 gives 10485, not 10486. The input start has 5 fraction bits, so 10.5
    // becomes 336; the output start rounds down, -3.25 to -4.
    const struct
    {
        double in0, in1, out0, out1;
        uint32_t ratio, inStart, inStop, outStart, outStop;
    } cases[] = {
        {0, 1919, 0, 959, 0x200000, 0, 1919, 0, 959},
        {10.5, 100, 0, 44.5, 2085629, 336, 100, 0, 44},
        // Swapped ends: the stop is raised to the start, a numerator of 1.
        {100, 50, 0, 99, 10485, 3200, 100, 0, 99},
        {0, 99, 40, 20, 100u << 20, 0, 99, 40, 40},
        // Negative results wrap in 32 bits.
        {-1.5, 10, -3.25, 5, 1416994, 0xFFFFFFD0, 10, 0xFFFFFFFC, 5},
        // Beyond the integers: saturated, never an undefined conversion.
        {0, 1e30, 0, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0},
        {nan, 10, 0, 0, 0, 0, 10, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in0 << " " << c.in1 << " " << c.out0 << " " << c.out1);
        // A new element for each row keeps a value left by the previous row from passing as a
        // result.
        ScalerElementDvr element(kBase);
        element.SetBoxMapping(c.in0, c.in1, c.out0, c.out1);
        EXPECT_EQ(c.ratio, element.GetValue(kBase + 32));
        EXPECT_EQ(c.inStart, element.GetValue(kBase + 33));
        EXPECT_EQ(c.inStop, element.GetValue(kBase + 34));
        EXPECT_EQ(c.outStart, element.GetValue(kBase + 35));
        EXPECT_EQ(c.outStop, element.GetValue(kBase + 36));
    }
}

} // namespace
