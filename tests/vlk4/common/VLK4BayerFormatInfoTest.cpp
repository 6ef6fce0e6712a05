/*
 * Holds the sensor raster lookups against tables of literal numbers, so that a changed entry shows
 * up as a mismatch. The first tests cover the geometry: each column of a raster, the totals summed
 * from those columns, and the zeros for formats that do not exist. The later ones sweep video
 * format numbers, through the raster each belongs to and the de-bayered format each leads to.
 * Those sweeps also visit the numbers between the ranges, which have to give 0.
 */
#include "vlk4/common/VLK4BayerFormatInfo.h"

#include "tests/vlk4/common/VLK4DebugLogWatch.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// One raster with its expected answers, in the order the columns are written in cRows. Widths run
// from left to right and heights from top to bottom, so the first ten values after the format add
// up to the totals.
struct BayerExpectation
{
    uint32_t format;
    uint32_t leftBlank;
    uint32_t leftEdge;
    uint32_t imageWidth;
    uint32_t rightEdge;
    uint32_t rightBlank;
    uint32_t topBlank;
    uint32_t topEdge;
    uint32_t imageHeight;
    uint32_t bottomEdge;
    uint32_t bottomBlank;
    uint32_t bufferField1Start;
    uint32_t bufferField2Start;
    uint32_t pixelsPerClock;
    uint32_t minEdgeWidth;
    uint32_t minEdgeHeight;
};

// Every sensor raster as the device documentation lists it.
const BayerExpectation cRows[] = {
    {1, 4, 8, 3840, 8, 0, 2, 8, 2160, 8, 0, 2170, 0, 2, 0, 0},
    {2, 4, 8, 3840, 8, 0, 2, 8, 2160, 8, 0, 0, 0, 1, 0, 0},
    {3, 4, 8, 3840, 8, 0, 2, 8, 2160, 8, 0, 0, 0, 1, 0, 0},
    {4, 4, 8, 4096, 8, 0, 2, 8, 2160, 8, 0, 2170, 0, 2, 0, 0},
    {5, 4, 8, 4096, 8, 0, 2, 8, 2160, 8, 0, 0, 0, 1, 0, 0},
    {6, 4, 8, 4096, 8, 0, 2, 8, 2160, 8, 0, 0, 0, 1, 0, 0},
    {7, 0, 0, 4096, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 4, 0, 0},
    {8, 0, 0, 3840, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 1, 4, 4},
    {9, 0, 0, 4096, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 1, 4, 4},
    {10, 0, 0, 4096, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 1, 4, 4},
    {11, 0, 0, 3840, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 2, 0, 0},
    {12, 0, 0, 4096, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 2, 0, 0},
};

// The tables and loops hold plain numbers, among them ones with no enumerator, so the cast is made
// here in one place.
VLK4BayerFormat B(uint32_t value)
{
    return static_cast<VLK4BayerFormat>(value);
}

VLK4VideoFormat F(uint32_t value)
{
    return static_cast<VLK4VideoFormat>(value);
}

} // namespace

TEST(VLK4BayerFormatInfoTest, EveryRowAnswersItsColumns)
{
    ASSERT_EQ(sizeof(cRows) / sizeof(cRows[0]), cVLK4BayerFormatCount - 1);
    for (size_t i = 0; i < sizeof(cRows) / sizeof(cRows[0]); ++i)
    {
        const BayerExpectation& row = cRows[i];
        // The format number is the row's position plus one, so a missing, doubled or swapped row
        // stops the test before its columns are compared.
        ASSERT_EQ(row.format, i + 1);
        const VLK4BayerFormat format = B(row.format);
        SCOPED_TRACE(row.format);
        EXPECT_EQ(VLK4BayerFormatInfo::GetLeftBlankWidth(format), row.leftBlank);
        EXPECT_EQ(VLK4BayerFormatInfo::GetLeftEdgeWidth(format), row.leftEdge);
        EXPECT_EQ(VLK4BayerFormatInfo::GetImageWidth(format), row.imageWidth);
        EXPECT_EQ(VLK4BayerFormatInfo::GetRightEdgeWidth(format), row.rightEdge);
        EXPECT_EQ(VLK4BayerFormatInfo::GetRightBlankWidth(format), row.rightBlank);
        EXPECT_EQ(VLK4BayerFormatInfo::GetTopBlankHeight(format), row.topBlank);
        EXPECT_EQ(VLK4BayerFormatInfo::GetTopEdgeHeight(format), row.topEdge);
        EXPECT_EQ(VLK4BayerFormatInfo::GetImageHeight(format), row.imageHeight);
        EXPECT_EQ(VLK4BayerFormatInfo::GetBottomEdgeHeight(format), row.bottomEdge);
        EXPECT_EQ(VLK4BayerFormatInfo::GetBottomBlankHeight(format), row.bottomBlank);
        EXPECT_EQ(VLK4BayerFormatInfo::GetBufferField1Start(format), row.bufferField1Start);
        EXPECT_EQ(VLK4BayerFormatInfo::GetBufferField2Start(format), row.bufferField2Start);
        EXPECT_EQ(VLK4BayerFormatInfo::GetPixelsPerClock(format), row.pixelsPerClock);
        EXPECT_EQ(VLK4BayerFormatInfo::GetMinEdgeWidth(format), row.minEdgeWidth);
        EXPECT_EQ(VLK4BayerFormatInfo::GetMinEdgeHeight(format), row.minEdgeHeight);
    }
}

TEST(VLK4BayerFormatInfoTest, TotalsAddBlankingEdgesAndImage)
{
    struct Case
    {
        uint32_t format;
        uint32_t width;
        uint32_t height;
    };
    // Format 1 is 4 + 8 + 3840 + 8 + 0 = 3860 wide and 2 + 8 + 2160 + 8 + 0 = 2178 high. Format 8
    // stays at 3840 x 2160: its minimum edge of 4 is a separate column and does not count towards
    // the total. Formats 0 and 13 lie on either side of the table and total 0.
    const Case cases[] = {
        {1, 3860, 2178}, {3, 3860, 2178},  {4, 4116, 2178},  {6, 4116, 2178}, {7, 4096, 2160},
        {8, 3840, 2160}, {11, 3840, 2160}, {12, 4096, 2160}, {0, 0, 0},       {13, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(VLK4BayerFormatInfo::GetTotalWidth(B(c.format)), c.width);
        EXPECT_EQ(VLK4BayerFormatInfo::GetTotalHeight(B(c.format)), c.height);
    }
}

TEST(VLK4BayerFormatInfoTest, FormatsOutsideTheTableGiveZeroWithoutReport)
{
    // The watch sees only messages written after its construction, so it has to exist before the
    // first lookup.
    VLK4DebugLogWatch watch;
    for (uint32_t value : {0u, 13u, 0xFFFFFFFFu})
    {
        // Row 0 carries one pixel per clock; format 0 still answers 0.
        EXPECT_EQ(VLK4BayerFormatInfo::GetPixelsPerClock(B(value)), 0u);
        EXPECT_EQ(VLK4BayerFormatInfo::GetImageWidth(B(value)), 0u);
    }
    EXPECT_EQ(watch.CountAny("VLK4BayerFormatInfo::CheckFormat"), 0);
}

TEST(VLK4BayerFormatInfoTest, VideoFormatsToSensorRasters)
{
    struct Range
    {
        uint32_t first;
        uint32_t last;
        uint32_t bayer;
    };
    // The ranges join without a gap from 0 to 300, so the numbers that belong to no sensor raster
    // are checked as well. Several video formats share one raster: 109 to 113 all give 1. A new
    // range has to be cut out of its neighbours, or the same number would be expected to give two
    // answers.
    const Range ranges[] = {
        {0, 108, 0},   {109, 113, 1},  {114, 118, 2},  {119, 126, 3}, {127, 131, 4}, {132, 136, 5},
        {137, 144, 6}, {145, 166, 0},  {167, 181, 7},  {182, 191, 8}, {192, 201, 9}, {202, 206, 10},
        {207, 211, 0}, {212, 221, 11}, {222, 231, 12}, {232, 300, 0},
    };
    for (const Range& range : ranges)
    {
        for (uint32_t format = range.first; format <= range.last; ++format)
        {
            EXPECT_EQ(VLK4BayerFormatInfo::GetBayerFormat(F(format)), range.bayer) << format;
        }
    }
}

TEST(VLK4BayerFormatInfoTest, RawFormatsToTheirDeBayeredFormats)
{
    // Each listed range maps one for one, in order; every other format gives 0.
    struct Range
    {
        uint32_t first;
        uint32_t last;
        uint32_t to;
    };
    // 124 is the first of its range and gives 71, 126 gives 71 + 2 = 73. The targets 69 and 70 are
    // skipped between the first two ranges, which is why 119 to 126 cannot be written as one
    // range. Two raw formats may lead to the same target: 119 and 182 both give 64.
    const Range ranges[] = {
        {119, 123, 64}, {124, 126, 71}, {137, 141, 79}, {142, 144, 86},  {182, 186, 64},
        {189, 191, 71}, {192, 196, 79}, {199, 201, 86}, {202, 206, 207},
    };
    for (uint32_t format = 0; format <= 240; ++format)
    {
        uint32_t expected = 0;
        for (const Range& range : ranges)
        {
            if (format >= range.first && format <= range.last)
            {
                expected = range.to + (format - range.first);
            }
        }
        EXPECT_EQ(VLK4BayerFormatInfo::GetDeBayerFormat(F(format)), expected) << format;
    }
    // The sweep compares numbers only; these tie both ends of it to enumerators. 187 and 198 lie
    // in the gaps inside raster ranges 8 and 9, so having a raster does not imply having a
    // de-bayered format.
    EXPECT_EQ(VLK4BayerFormatInfo::GetDeBayerFormat(F(119)), VLK4_VideoFormat_3840x2160p_2398_Quad);
    EXPECT_EQ(VLK4BayerFormatInfo::GetDeBayerFormat(F(206)), VLK4_VideoFormat_4096x2160p_3000_Dual2);
    EXPECT_EQ(VLK4BayerFormatInfo::GetDeBayerFormat(F(187)), VLK4_VideoFormat_Unknown);
    EXPECT_EQ(VLK4BayerFormatInfo::GetDeBayerFormat(F(198)), VLK4_VideoFormat_Unknown);
}
