/*
 * Compares the line structure that the library reports for each video standard with a separately
 * written table, then checks the values computed from it. cRows is indexed by standard number
 * minus one, and one loop feeds each row to the matching getters. Active height is derived from
 * the first and last active lines, and samples per line from pixel clock, frame rate and line
 * count. Numbers outside the table have to give zero or false without a log report. The
 * enumerators are pinned last, since the rows refer to standards by bare number.
 */
#include "vlk4/common/VLK4VideoStandardInfo.h"

#include "tests/vlk4/common/VLK4DebugLogWatch.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The rows are filled by position and the columns share one type, so a column moved here without
// moving it in each row still compiles and compares the wrong values. A line number of 0 means the
// standard has no such line.
struct StandardExpectation
{
    uint32_t standard;
    uint32_t activeWidth;
    uint32_t totalLines;
    uint32_t field1PayloadID;
    // Start and end are both active lines, so field 1 of standard 6 has 560 - 21 + 1 = 540 lines.
    uint32_t field1Start;
    uint32_t field1End;
    uint32_t field2PayloadID;
    uint32_t field2Start;
    uint32_t field2End;
    // These are not tied to interlaced scan: the progressive standards 13 and 16 have 33 and 37
    // here, though they list no active lines.
    uint32_t fidLow;
    uint32_t fidHigh;
    uint32_t alignment;
    uint32_t field1Switching;
    uint32_t field2Switching;
    // 1 is progressive, 2 is interlaced with the upper field first and 3 is interlaced with the
    // lower field first, which is standard 1 alone.
    uint32_t scan;
};

// Every standard's line structure as the device documentation lists it.
const StandardExpectation cRows[] = {
    {1, 720, 525, 13, 20, 263, 276, 283, 525, 4, 266, 4, 10, 273, 3},
    {2, 720, 525, 13, 40, 525, 0, 0, 0, 0, 0, 7, 10, 0, 1},
    {3, 720, 625, 9, 23, 310, 322, 336, 623, 1, 313, 1, 6, 319, 2},
    {4, 720, 625, 9, 45, 620, 0, 0, 0, 0, 0, 1, 6, 319, 1},
    {5, 1280, 750, 10, 26, 745, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {6, 1920, 1125, 10, 21, 560, 572, 584, 1123, 1, 564, 1, 7, 569, 2},
    {7, 1920, 1125, 10, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {8, 2048, 1125, 10, 21, 560, 572, 584, 1123, 1, 564, 1, 7, 569, 2},
    {9, 2048, 1125, 10, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {10, 2048, 1980, 195, 211, 988, 1185, 1201, 1978, 1, 991, 1, 7, 0, 2},
    {11, 3840, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {12, 4096, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {13, 1920, 1125, 0, 0, 0, 0, 0, 0, 33, 37, 0, 0, 0, 1},
    {14, 1920, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {15, 2100, 1125, 0, 26, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {16, 2048, 1125, 0, 0, 0, 0, 0, 0, 33, 37, 0, 0, 0, 1},
    {17, 2048, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {18, 2100, 1125, 0, 26, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {19, 4096, 1125, 10, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {20, 4096, 1125, 0, 21, 1100, 0, 0, 0, 0, 0, 1, 0, 0, 1},
    {21, 4096, 1100, 0, 21, 1100, 0, 0, 0, 0, 0, 1, 0, 0, 1},
    {22, 2048, 1100, 0, 21, 1100, 0, 0, 0, 0, 0, 1, 0, 0, 1},
    {23, 3840, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {24, 4096, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {25, 2100, 1125, 0, 36, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {26, 2048, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {27, 2048, 2250, 0, 42, 1577, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {28, 2100, 1125, 0, 36, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {29, 2100, 2250, 0, 36, 2201, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {30, 2048, 2250, 0, 42, 2201, 0, 0, 0, 0, 0, 0, 0, 0, 1},
};

// The cast lets tests pass plain numbers, including ones past the enumeration such as 31.
VLK4VideoStandard S(uint32_t value)
{
    return static_cast<VLK4VideoStandard>(value);
}

} // namespace

TEST(VLK4VideoStandardInfoTest, EveryRowAnswersItsColumns)
{
    // The count includes standard 0, which is unknown and has no row, hence the minus one. A
    // standard added to the enumeration without a row stops the test here.
    ASSERT_EQ(sizeof(cRows) / sizeof(cRows[0]), cVLK4VideoStandardCount - 1);
    for (size_t i = 0; i < sizeof(cRows) / sizeof(cRows[0]); ++i)
    {
        const StandardExpectation& row = cRows[i];
        // Row i has to describe standard i + 1. A missing or swapped row ends the test at once
        // instead of producing a mismatch in each column after it.
        ASSERT_EQ(row.standard, i + 1);
        const VLK4VideoStandard standard = S(row.standard);
        SCOPED_TRACE(row.standard);
        EXPECT_EQ(VLK4VideoStandardInfo::GetActiveWidth(standard), row.activeWidth);
        EXPECT_EQ(VLK4VideoStandardInfo::GetTotalHeight(standard), row.totalLines);
        EXPECT_EQ(VLK4VideoStandardInfo::GetField1PayloadIDLine(standard), row.field1PayloadID);
        EXPECT_EQ(VLK4VideoStandardInfo::GetField1ActiveLineStart(standard), row.field1Start);
        EXPECT_EQ(VLK4VideoStandardInfo::GetField1ActiveLineEnd(standard), row.field1End);
        EXPECT_EQ(VLK4VideoStandardInfo::GetField2PayloadIDLine(standard), row.field2PayloadID);
        EXPECT_EQ(VLK4VideoStandardInfo::GetField2ActiveLineStart(standard), row.field2Start);
        EXPECT_EQ(VLK4VideoStandardInfo::GetField2ActiveLineEnd(standard), row.field2End);
        EXPECT_EQ(VLK4VideoStandardInfo::GetFIDTransitionLineLow(standard), row.fidLow);
        EXPECT_EQ(VLK4VideoStandardInfo::GetFIDTransitionLineHigh(standard), row.fidHigh);
        EXPECT_EQ(VLK4VideoStandardInfo::GetAlignmentLine(standard), row.alignment);
        EXPECT_EQ(VLK4VideoStandardInfo::GetField1SwitchingLine(standard), row.field1Switching);
        EXPECT_EQ(VLK4VideoStandardInfo::GetField2SwitchingLine(standard), row.field2Switching);
        EXPECT_EQ(VLK4VideoStandardInfo::GetTransportVideoScan(standard), row.scan);
        // This width does not vary by standard, so it has no column.
        EXPECT_EQ(VLK4VideoStandardInfo::GetTRSWidth(standard), 4u);
    }
}

TEST(VLK4VideoStandardInfoTest, ScanPredicates)
{
    for (uint32_t value = 1; value < cVLK4VideoStandardCount; ++value)
    {
        // Listed by hand and not taken from the scan column, so a wrong scan in both tables would
        // still be noticed.
        const bool interlaced = value == 1 || value == 3 || value == 6 || value == 8 || value == 10;
        EXPECT_EQ(VLK4VideoStandardInfo::IsTransportProgressive(S(value)), !interlaced) << value;
        // Progressive standards also answer true, so top field first must not be used as a test
        // for interlaced scan.
        EXPECT_EQ(VLK4VideoStandardInfo::IsTransportTopFieldFirst(S(value)), value != 1) << value;
        EXPECT_EQ(VLK4VideoStandardInfo::IsTransportBottomFieldFirst(S(value)), value == 1) << value;
    }
}

TEST(VLK4VideoStandardInfoTest, ActiveHeight)
{
    struct Case
    {
        uint32_t standard;
        uint32_t height;
    };
    // Interlaced: both fields' lines; progressive: field 1's. Worked from the line numbers by hand.
    const Case cases[] = {
        {1, 487},  {2, 486},   {3, 576},   {4, 576},   {5, 720},   {6, 1080},  {7, 1080},  {8, 1080},
        {9, 1080}, {10, 1556}, {15, 1096}, {21, 1080}, {25, 1086}, {27, 1536}, {29, 2166}, {30, 2160},
    };
    for (const Case& c : cases)
    {
        // Standard 1 has fields of unequal length: (263 - 20 + 1) + (525 - 283 + 1) = 244 + 243 =
        // 487. Standard 7 gives 1121 - 42 + 1 = 1080. Its second field is 0 to 0 and must add
        // nothing, because the same sum on zeros would add one line.
        EXPECT_EQ(VLK4VideoStandardInfo::GetActiveHeight(S(c.standard)), c.height) << c.standard;
    }
}

TEST(VLK4VideoStandardInfoTest, SamplesPerLine)
{
    // Pixel clock / (frame rate x lines), worked by hand.
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_1080i, VLK4_VideoRate_2997,
                                                   VLK4_PixelRate_74_25_1001),
              2200u); // 74250000 / 1.001 / (30 / 1.001 x 1125)
    // The same standard has more samples per line at a lower frame rate, because the clock is
    // nearly the same and each line lasts longer.
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_1080i, VLK4_VideoRate_2500,
                                                   VLK4_PixelRate_74_25),
              2640u); // 74250000 / (25 x 1125)
    // 13500000 x 1001 / (30000 x 525) is exactly 858, so rounding down too early on the way could
    // show up as 857.
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_486i, VLK4_VideoRate_2997,
                                                   VLK4_PixelRate_13_5),
              858u); // 13500000 / (30 / 1.001 x 525), truncated
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_576i, VLK4_VideoRate_2500,
                                                   VLK4_PixelRate_13_5),
              864u); // 13500000 / (25 x 625)
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_720p, VLK4_VideoRate_6000,
                                                   VLK4_PixelRate_74_25),
              1650u); // 74250000 / (60 x 750)
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_1080p, VLK4_VideoRate_2400,
                                                   VLK4_PixelRate_74_25),
              2750u); // 74250000 / (24 x 1125)

    // An unknown standard has no line count and an unknown rate no frame rate, so the divisor
    // would be zero. The answer is 0 instead.
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_Unknown, VLK4_VideoRate_2500,
                                                   VLK4_PixelRate_74_25),
              0u);
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(S(31), VLK4_VideoRate_2500, VLK4_PixelRate_74_25), 0u);
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_1080i, VLK4_VideoRate_Unknown,
                                                   VLK4_PixelRate_74_25),
              0u);
    // 18 is the first number past the frame rates, as 31 is for standards and 9 for pixel clocks.
    // Each is checked with the other two arguments valid.
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_1080i, static_cast<VLK4VideoRate>(18),
                                                   VLK4_PixelRate_74_25),
              0u);
    EXPECT_EQ(VLK4VideoStandardInfo::GetTotalWidth(VLK4_VideoStandard_1080i, VLK4_VideoRate_2500,
                                                   static_cast<VLK4PixelRate>(9)),
              0u);
}

TEST(VLK4VideoStandardInfoTest, StandardsOutsideTheTableGiveZeroWithoutReport)
{
    // The watch has to exist before the queries, since its count is meant to cover them.
    VLK4DebugLogWatch watch;
    // 0 is the unknown standard, 31 is the first number past the table, and the largest 32-bit
    // value would pass a bound check done on signed numbers.
    for (uint32_t value : {0u, 31u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(VLK4VideoStandardInfo::GetTotalHeight(S(value)), 0u);
        EXPECT_EQ(VLK4VideoStandardInfo::GetActiveHeight(S(value)), 0u);
        EXPECT_EQ(VLK4VideoStandardInfo::GetTransportVideoScan(S(value)), 0u);
        EXPECT_EQ(VLK4VideoStandardInfo::GetTRSWidth(S(value)), 0u);
        // A false answer here does not mean interlaced: outside the table the three predicates are
        // false together.
        EXPECT_FALSE(VLK4VideoStandardInfo::IsTransportProgressive(S(value)));
        EXPECT_FALSE(VLK4VideoStandardInfo::IsTransportTopFieldFirst(S(value)));
        EXPECT_FALSE(VLK4VideoStandardInfo::IsTransportBottomFieldFirst(S(value)));
    }
    EXPECT_EQ(watch.CountAny("VLK4VideoStandardInfo::CheckStandard"), 0);
}

TEST(VLK4VideoStandardInfoTest, NamesKeepTheirNumbers)
{
    // A renumbered standard would silently pick another row, and state words saved by the
    // transport records, which hold the plain number, would restore as a different standard.
    EXPECT_EQ(VLK4_VideoStandard_2k1080i, 8u);
    EXPECT_EQ(VLK4_VideoStandard_2k1080p, 9u);
    EXPECT_EQ(VLK4_VideoStandard_2k1556i, 10u);
    EXPECT_EQ(VLK4_VideoStandard_3840x1080p_Int, 11u);
    EXPECT_EQ(VLK4_VideoStandard_4096x1080p, 19u);
    EXPECT_EQ(VLK4_VideoStandard_2048x2160p_Dual2, 30u);
}
