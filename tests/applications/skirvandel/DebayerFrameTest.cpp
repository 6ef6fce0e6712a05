/*
 * Checks the demosaicing of small raw mosaics against values worked out by hand, and against a
 * second run with red and blue exchanged. The Demosaic helper runs a whole frame and returns its
 * pixels for the tests that look at colours, while the arithmetic and the refused sizes are tried
 * on DebayerFrame directly.
 */
#include "applications/skirvandel/DebayerFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

struct Rgb16
{
    uint16_t r;
    uint16_t g;
    uint16_t b;
};

std::vector<Rgb16> Demosaic(const std::vector<uint16_t>& mosaic, uint32_t rows, uint32_t width,
                            RawPixelOrder order)
{
    DebayerFrame frame;
    frame.Init(rows, width, 0, order);
    std::vector<uint16_t> out(mosaic.size() * 3, 0xEEEE);
    EXPECT_EQ(frame.DebayerRawFrame(out.data(), mosaic.data()), 2);
    std::vector<Rgb16> pixels(mosaic.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        pixels[i] = {out[3 * i], out[3 * i + 1], out[3 * i + 2]};
    }
    return pixels;
}

TEST(DebayerFrame, FlatGreyAwayFromTheBordersAndHalfGreenInTheCorner)
{
    const uint32_t rows = 8;
    const uint32_t width = 10;
    const std::vector<uint16_t> grey(rows * width, 2000);
    for (RawPixelOrder order : {RawPixelOrder_GreenBlue_RedGreen, RawPixelOrder_RedGreen_GreenBlue,
                                RawPixelOrder_BlueGreen_GreenRed, RawPixelOrder_GreenRed_BlueGreen})
    {
        SCOPED_TRACE(order);
        const std::vector<Rgb16> pixels = Demosaic(grey, rows, width, order);
        // Adding 2 on the left keeps the unsigned bound from wrapping. Here y runs from 2 to 5 and
        // x from 2 to 7, which leaves out a border two pixels wide.
        for (uint32_t y = 2; y + 2 < rows; ++y)
        {
            for (uint32_t x = 2; x + 2 < width; ++x)
            {
                const Rgb16 p = pixels[y * width + x];
                EXPECT_EQ(p.r, 2000);
                EXPECT_EQ(p.g, 2000);
                EXPECT_EQ(p.b, 2000);
            }
        }
        // The corner at a red or blue site has two neighbours, the missing two count as 0: (0 + 2000 + 1)
        // / 2.
        const bool cornerIsGreen =
            order == RawPixelOrder_GreenBlue_RedGreen || order == RawPixelOrder_GreenRed_BlueGreen;
        // In the two layouts that start with green the corner keeps its own sample.
        EXPECT_EQ(pixels[0].g, cornerIsGreen ? 2000 : 1000);
    }
}

TEST(DebayerFrame, RedAtABlueSiteFollowsTheDiagonalDifferences)
{
    // Red, green / green, blue. Greens 100; the red sites around blue (1, 1) differ from their greens by
    // -2 (48 at the corner, whose green is (0 + 0 + 100 + 100 + 1) / 2 = 50), -2, -3 and -2: a sum of -9, and
    // red at (1, 1) is 100 + floor(-7 / 4) = 98.
    const std::vector<uint16_t> mosaic = {
        48,  100, 98,  100, //
        100, 300, 100, 300, //
        97,  100, 98,  100, //
        100, 300, 100, 300,
    };
    const std::vector<Rgb16> pixels = Demosaic(mosaic, 4, 4, RawPixelOrder_RedGreen_GreenBlue);
    EXPECT_EQ(pixels[0].g, 50);
    // Index 5 is row 1, column 1 of the four-wide frame, the blue site, whose own 300 passes
    // through as blue.
    EXPECT_EQ(pixels[5].r, 98);
    EXPECT_EQ(pixels[5].g, 100);
    EXPECT_EQ(pixels[5].b, 300);
    EXPECT_EQ(pixels[0].r, 48);
}

TEST(DebayerFrame, Helpers)
{
    // The smallest and the largest drop out: 3 and 5 remain, and (3 + 5 + 1) / 2 is 4.
    EXPECT_EQ(DebayerFrame::GetRoundedAverageOf2Median16bitVals(5, 1, 9, 3), 4);
    EXPECT_EQ(DebayerFrame::GetRoundedAverageOf2Median16bitVals(0, 2000, 0, 2000), 1000);
    // The sum 65535 + 65535 + 1 does not fit 16 bits, so this fails if the helper adds in a 16-bit
    // type.
    EXPECT_EQ(DebayerFrame::GetRoundedAverageOf2Median16bitVals(65535, 65535, 65535, 0), 65535);

    DebayerFrame frame;
    frame.Init(2, 2, 0, RawPixelOrder_GreenBlue_RedGreen);
    // -9 + 2 = -7, an arithmetic shift by 2 gives -2.
    EXPECT_EQ(frame.ColorDiff4Pairs(97, 100, 97, 100, 97, 100, 100, 100, 100), 98);
    // -1 + 1 = 0, and -3 + 1 = -2 halves to -1.
    EXPECT_EQ(frame.ColorDiff2Pairs(99, 100, 100, 100, 100), 100);
    EXPECT_EQ(frame.ColorDiff2Pairs(99, 100, 98, 100, 100), 99);
    // Clipped to 0-4095.
    EXPECT_EQ(frame.ColorDiff2Pairs(4000, 0, 4000, 0, 3000), 4095);
    // The differences sum to -12000; (-12000 + 2) shifted by 2 is -3000, and 100 - 3000 clips to
    // 0.
    EXPECT_EQ(frame.ColorDiff4Pairs(0, 3000, 0, 3000, 0, 3000, 0, 3000, 100), 0);
    EXPECT_EQ(frame.Clipped(-5), 0);
    EXPECT_EQ(frame.Clipped(5000), 4095);
    EXPECT_EQ(frame.Clipped(17), 17);
}

TEST(DebayerFrame, SwappedOrdersSwapRedAndBlue)
{
    const uint32_t rows = 6;
    const uint32_t width = 8;
    std::vector<uint16_t> mosaic(rows * width);
    uint32_t seed = 12345;
    for (uint16_t& sample : mosaic)
    {
        // The fixed seed gives the same samples on each run. The unsigned product wraps modulo
        // 2^32, and the high bits are used because the low bits of such a generator repeat
        // quickly.
        seed = seed * 1103515245u + 12345u;
        sample = static_cast<uint16_t>((seed >> 16) % 4096);
    }
    const std::pair<RawPixelOrder, RawPixelOrder> swaps[] = {
        {RawPixelOrder_RedGreen_GreenBlue, RawPixelOrder_BlueGreen_GreenRed},
        {RawPixelOrder_GreenBlue_RedGreen, RawPixelOrder_GreenRed_BlueGreen},
    };
    for (const auto& swap : swaps)
    {
        // Exchanging the red and blue sites over the same samples must exchange those two channels
        // and leave green alone, borders included.
        const std::vector<Rgb16> a = Demosaic(mosaic, rows, width, swap.first);
        const std::vector<Rgb16> b = Demosaic(mosaic, rows, width, swap.second);
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ(a[i].r, b[i].b) << i;
            EXPECT_EQ(a[i].g, b[i].g) << i;
            EXPECT_EQ(a[i].b, b[i].r) << i;
        }
    }
}

TEST(DebayerFrame, SizesItCannotDemosaicWriteNothing)
{
    const std::vector<uint16_t> mosaic(12, 1000);
    struct Size
    {
        uint32_t rows;
        uint32_t width;
    };
    // No size here covers more than 12 samples, so the mosaic and the 36 output values would be
    // large enough even if a frame were processed. The non-zero sizes each have an odd dimension.
    for (Size size : {Size{1, 12}, Size{4, 3}, Size{12, 1}, Size{0, 0}})
    {
        DebayerFrame frame;
        frame.Init(size.rows, size.width, 0, RawPixelOrder_GreenBlue_RedGreen);
        std::vector<uint16_t> out(36, 0xEEEE);
        EXPECT_EQ(frame.DebayerRawFrame(out.data(), mosaic.data()), 0);
        EXPECT_EQ(out, std::vector<uint16_t>(36, 0xEEEE));
    }
}

} // namespace
