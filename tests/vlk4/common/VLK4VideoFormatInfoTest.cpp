/*
 * Checks the static lookups that describe video formats, frame rates and pixel clocks by number.
 * Each row of cFamilies expands into one format per frame rate, and ExpectedPixelRate derives the
 * clock that the row leaves open. One test proves that the rows cover the formats without gaps,
 * and the next compares the columns with them. Later tests hold the table against itself, probe
 * values outside it, and run the reverse lookups and the mappings from one format to another. F, R
 * and P turn plain numbers into the enum types, and all shared data is constant, so tests can run
 * in any order.
 */
#include "vlk4/common/VLK4VideoFormatInfo.h"

#include "tests/vlk4/common/VLK4DebugLogWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

// The format table is checked against an expectation written out here family by family (formats that
// differ only in frame rate): every column of every format comes from this file, not from the table
// under test.

namespace
{

// Names a class of pixel clock rather than one clock, because the formats of a family can need
// different ones: at HD, 29.97 frames take pixel rate 3 and 30 frames take 4. ExpectedPixelRate
// makes that choice.
enum Clock
{
    SD13_5,
    SD27,
    HD,
    G3,
    HDor3G, // HD up to 30 frames, 3G above
};

// One row stands for the formats first to last, both included. The rows below are filled by
// position, so reordering members here would silently shift numbers into the wrong columns.
struct Family
{
    uint32_t first;
    uint32_t last;
    uint32_t width;
    uint32_t height;
    // Height of the tall raster, or 0 when the family has none; both tall start lines are then 0
    // as well.
    uint32_t tall;
    uint32_t field1;
    // Starting line of the second field, 0 when the standard has no second field. The \"psf\" rows
    // have one even though their scan is progressive.
    uint32_t field2;
    uint32_t tallField1;
    uint32_t tallField2;
    uint32_t channels;
    bool sdi;
    // Number of the video standard. Several families can share one: 1920 and 3840 wide formats
    // both use 7, told apart by their channels.
    uint32_t standard;
    std::vector<uint32_t> rates; // in format order
    Clock clock;
    // 1 is progressive, 2 interlaced with the upper field first, 3 interlaced with the lower field
    // first.
    uint32_t scan;
    // How several channels split the picture; 1 goes with single-channel formats.
    uint32_t map;
};

// Rate numbers 3 to 7 are 23.98, 24, 25, 29.97 and 30 frames; 8 to 12 add 47.95, 48, 50, 59.94 and
// 60. Both lists stand above cFamilies because its rows copy them at start-up, and such objects
// are initialised in the order they are defined in the file.
const std::vector<uint32_t> cTo30 = {3, 4, 5, 6, 7};
const std::vector<uint32_t> cTo60 = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

const std::vector<Family> cFamilies = {
    {1, 3, 720, 486, 514, 21, 283, 7, 269, 1, false, 1, {3, 4, 6}, SD13_5, 1, 1},
    {4, 4, 720, 486, 514, 21, 283, 7, 269, 1, true, 1, {6}, SD13_5, 3, 1},
    {5, 6, 720, 486, 486, 40, 0, 40, 0, 1, false, 2, {8, 11}, SD27, 1, 1},
    {7, 7, 720, 576, 612, 23, 336, 5, 318, 1, false, 3, {5}, SD13_5, 1, 1},
    {8, 8, 720, 576, 612, 23, 336, 5, 318, 1, true, 3, {5}, SD13_5, 2, 1},
    {9, 9, 720, 576, 576, 40, 0, 40, 0, 1, false, 4, {10}, SD27, 1, 1},
    {10, 14, 1280, 720, 740, 26, 0, 6, 0, 1, false, 5, cTo30, HD, 1, 1},
    {15, 17, 1280, 720, 740, 26, 0, 6, 0, 1, true, 5, {10, 11, 12}, HD, 1, 1},
    {18, 20, 1920, 1080, 1112, 21, 584, 5, 568, 1, true, 6, {5, 6, 7}, HD, 2, 1},
    {21, 25, 1920, 1080, 1112, 21, 584, 5, 568, 1, true, 6, cTo30, HD, 1, 1},
    {26, 35, 1920, 1080, 1112, 42, 0, 10, 0, 1, true, 7, cTo60, HDor3G, 1, 1},
    {36, 38, 2048, 1080, 1112, 21, 584, 5, 568, 1, true, 8, {5, 6, 7}, HD, 2, 1},
    {39, 43, 2048, 1080, 1112, 21, 584, 5, 568, 1, true, 8, cTo30, HD, 1, 1},
    {44, 53, 2048, 1080, 1112, 42, 0, 10, 0, 1, true, 9, cTo60, HDor3G, 1, 1},
    {54, 58, 2048, 1556, 1588, 211, 1201, 195, 1185, 1, false, 10, {1, 2, 3, 4, 5}, HD, 1, 1},
    {59, 63, 3840, 2160, 2224, 21, 584, 5, 568, 4, true, 6, cTo30, HD, 1, 2},
    {64, 73, 3840, 2160, 2224, 42, 0, 10, 0, 4, true, 7, cTo60, HDor3G, 1, 2},
    {74, 78, 4096, 2160, 2224, 21, 584, 5, 568, 4, true, 8, cTo30, HD, 1, 2},
    {79, 88, 4096, 2160, 2224, 42, 0, 10, 0, 4, true, 9, cTo60, HDor3G, 1, 2},
    {89, 93, 3840, 2160, 0, 42, 0, 0, 0, 4, true, 7, cTo30, HD, 1, 3},
    {94, 98, 4096, 2160, 0, 42, 0, 0, 0, 4, true, 9, cTo30, HD, 1, 3},
    {99, 103, 3840, 2160, 0, 42, 0, 0, 0, 2, false, 11, cTo30, G3, 1, 4},
    {104, 108, 4096, 2160, 0, 42, 0, 0, 0, 2, false, 12, cTo30, G3, 1, 4},
    {109, 113, 3860, 2178, 0, 33, 0, 0, 0, 2, false, 13, cTo30, HD, 1, 4},
    {114, 115, 2750, 2178, 0, 33, 0, 0, 0, 2, false, 14, {3, 4}, HD, 1, 4},
    {116, 116, 2640, 2178, 0, 33, 0, 0, 0, 2, false, 14, {5}, HD, 1, 4},
    {117, 118, 2200, 2178, 0, 33, 0, 0, 0, 2, false, 14, {6, 7}, HD, 1, 4},
    {119, 126, 3860, 2178, 0, 26, 0, 0, 0, 4, false, 15, {3, 4, 5, 6, 7, 10, 11, 12}, HDor3G, 1, 2},
    {127, 131, 4116, 2178, 0, 33, 0, 0, 0, 2, false, 16, cTo30, HD, 1, 4},
    {132, 133, 2750, 2178, 0, 33, 0, 0, 0, 2, false, 17, {3, 4}, HD, 1, 4},
    {134, 134, 2640, 2178, 0, 33, 0, 0, 0, 2, false, 17, {5}, HD, 1, 4},
    {135, 136, 2200, 2178, 0, 33, 0, 0, 0, 2, false, 17, {6, 7}, HD, 1, 4},
    {137, 144, 4116, 2178, 0, 26, 0, 0, 0, 4, false, 18, {3, 4, 5, 6, 7, 10, 11, 12}, HDor3G, 1, 2},
    {145, 149, 4096, 1080, 1112, 42, 0, 10, 0, 1, false, 12, cTo30, G3, 1, 1},
    {150, 152, 4096, 2160, 1080, 21, 0, 21, 0, 2, false, 20, {3, 4, 5}, G3, 1, 4},
    {153, 154, 4096, 2160, 1080, 21, 0, 21, 0, 2, false, 21, {6, 7}, G3, 1, 4},
    {155, 156, 2048, 1080, 1080, 21, 0, 21, 0, 1, false, 22, {11, 12}, G3, 1, 1},
    {157, 161, 3840, 2160, 0, 42, 0, 0, 0, 2, false, 23, cTo30, G3, 1, 4},
    {162, 166, 4096, 2160, 0, 42, 0, 0, 0, 2, false, 24, cTo30, G3, 1, 4},
    {167, 176, 4096, 2160, 0, 42, 0, 0, 0, 2, false, 26, cTo60, G3, 1, 4},
    {177, 179, 4096, 2160, 0, 42, 0, 0, 0, 4, false, 26, {4, 16, 17}, G3, 1, 4},
    {180, 180, 4096, 3072, 0, 42, 0, 0, 0, 2, false, 27, {4}, G3, 1, 4},
    {181, 181, 4096, 3072, 0, 42, 0, 0, 0, 4, false, 27, {4}, G3, 1, 4},
    {182, 191, 3840, 2160, 0, 36, 0, 0, 0, 4, false, 25, cTo60, HDor3G, 1, 2},
    {192, 201, 4096, 2160, 0, 36, 0, 0, 0, 4, false, 28, cTo60, HDor3G, 1, 2},
    {202, 206, 4096, 2160, 0, 36, 0, 0, 0, 2, false, 29, cTo30, G3, 1, 5},
    {207, 211, 4096, 2160, 0, 36, 0, 0, 0, 2, false, 30, cTo30, G3, 1, 5},
    {212, 221, 3840, 2160, 0, 42, 0, 0, 0, 2, false, 7, cTo60, HDor3G, 1, 4},
    {222, 231, 4096, 2160, 0, 42, 0, 0, 0, 2, false, 9, cTo60, HDor3G, 1, 4},
};

// The rates whose duration is 1001.
const std::set<uint32_t> cFractionalRates = {1, 3, 6, 8, 11, 13, 16};

// Gives the pixel rate number for a clock class at a frame rate. The two SD clocks ignore the
// rate, while HD and 3G each have a 1001 variant just below the whole one: 3 and 4, 5 and 6.
uint32_t ExpectedPixelRate(Clock clock, uint32_t rate)
{
    const bool fractional = cFractionalRates.count(rate) != 0;
    switch (clock)
    {
    case SD13_5:
        return 1;
    case SD27:
        return 2;
    case HD:
        return fractional ? 3 : 4;
    case G3:
        return fractional ? 5 : 6;
    case HDor3G:
        // Rate 7 is 30 frames, the last that fits HD. Rate 6 goes to HD and gives 3, rate 8 goes
        // to 3G and gives 5, rate 12 gives 6. The recursion is one level deep, since it passes on
        // only HD or G3.
        return ExpectedPixelRate(rate <= 7 ? HD : G3, rate);
    }
    // Reached only by a value that is none of the enumerators; 0 is the number for no pixel rate,
    // which no format is expected to have.
    return 0;
}

// Like R and P below, casts without a range check, so tests can loop over plain numbers and also
// hand in values that have no enumerator.
VLK4VideoFormat F(uint32_t value)
{
    return static_cast<VLK4VideoFormat>(value);
}

VLK4VideoRate R(uint32_t value)
{
    return static_cast<VLK4VideoRate>(value);
}

VLK4PixelRate P(uint32_t value)
{
    return static_cast<VLK4PixelRate>(value);
}

// Lists the standards that run in two fields. They match the rows of cFamilies with a second field
// line, and so include the \"psf\" formats: this says how the picture travels, not how it was
// scanned.
bool IsInterlacedStandard(uint32_t standard)
{
    return standard == 1 || standard == 3 || standard == 6 || standard == 8 || standard == 10;
}

} // namespace

TEST(VLK4VideoFormatInfoTest, FamiliesCoverEveryFormatOnce)
{
    // Counting starts at 1 because 0 means no format.
    uint32_t next = 1;
    for (const Family& family : cFamilies)
    {
        EXPECT_EQ(family.first, next);
        // The next test indexes rates by value - first, so a list shorter than the range would be
        // read past its end. The row 119 to 126, for example, needs 126 - 119 + 1 = 8 rates.
        EXPECT_EQ(family.rates.size(), family.last - family.first + 1) << family.first;
        next = family.last + 1;
    }
    // The last row ends at 231, so the count is 232: it includes the unused number 0 and is one
    // past the last valid format. Loops from 1 to below it therefore visit exactly the real
    // formats.
    EXPECT_EQ(next, cVLK4VideoFormatCount);
}

TEST(VLK4VideoFormatInfoTest, EveryFormatAnswersItsExpectedColumns)
{
    for (const Family& family : cFamilies)
    {
        for (uint32_t value = family.first; value <= family.last; ++value)
        {
            // Puts the format number into each failure message, since the row alone could mean any
            // of up to ten formats.
            SCOPED_TRACE(value);
            const VLK4VideoFormat format = F(value);
            // The position in the list follows the format number: format 16 in the row starting at
            // 15 is entry 1, rate 11, 59.94 frames.
            const uint32_t rate = family.rates[value - family.first];
            EXPECT_EQ(VLK4VideoFormatInfo::GetImageWidth(format), family.width);
            EXPECT_EQ(VLK4VideoFormatInfo::GetImageHeight(format), family.height);
            EXPECT_EQ(VLK4VideoFormatInfo::GetTallHeight(format), family.tall);
            // The first pixel is 1 for every format, so the families carry no column for it.
            EXPECT_EQ(VLK4VideoFormatInfo::GetImagePixelStart(format), 1u);
            EXPECT_EQ(VLK4VideoFormatInfo::GetImageField1LineStart(format), family.field1);
            EXPECT_EQ(VLK4VideoFormatInfo::GetImageField2LineStart(format), family.field2);
            EXPECT_EQ(VLK4VideoFormatInfo::GetTallField1LineStart(format), family.tallField1);
            EXPECT_EQ(VLK4VideoFormatInfo::GetTallField2LineStart(format), family.tallField2);
            EXPECT_EQ(VLK4VideoFormatInfo::GetNumberOfChannels(format), family.channels);
            EXPECT_EQ(VLK4VideoFormatInfo::IsSDIFormat(format), family.sdi);
            EXPECT_EQ(VLK4VideoFormatInfo::GetVideoStandard(format), family.standard);
            EXPECT_EQ(VLK4VideoFormatInfo::GetFrameRate(format), rate);
            // The one column that is worked out and not read from the row, because it depends on
            // the clock class and the rate together.
            EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRate(format), ExpectedPixelRate(family.clock, rate));
            EXPECT_EQ(VLK4VideoFormatInfo::GetVideoScan(format), family.scan);
            EXPECT_EQ(VLK4VideoFormatInfo::GetVideoChannelMap(format), family.map);
        }
    }
}

TEST(VLK4VideoFormatInfoTest, NamedFormatsCarryTheirNamedRaster)
{
    struct Case
    {
        VLK4VideoFormat format;
        // The value column pins each enumerator to its number. The other tests mostly use bare
        // numbers, so an enumerator inserted in the middle would shift the names after it away
        // from the rows they stand for.
        uint32_t value, width, height, rate, scan, channels;
    };
    const Case cases[] = {
        {VLK4_VideoFormat_720x486psf_2398, 1, 720, 486, 3, 1, 1},
        {VLK4_VideoFormat_720x486i_2997, 4, 720, 486, 6, 3, 1},
        {VLK4_VideoFormat_720x576i_2500, 8, 720, 576, 5, 2, 1},
        {VLK4_VideoFormat_1280x720p_6000, 17, 1280, 720, 12, 1, 1},
        {VLK4_VideoFormat_1920x1080i_2500, 18, 1920, 1080, 5, 2, 1},
        {VLK4_VideoFormat_1920x1080p_5994, 34, 1920, 1080, 11, 1, 1},
        {VLK4_VideoFormat_2048x1556psf_1498, 54, 2048, 1556, 1, 1, 1},
        {VLK4_VideoFormat_3840x2160psf_2398_Quad, 59, 3840, 2160, 3, 1, 4},
        {VLK4_VideoFormat_4096x2160p_6000_Quad, 88, 4096, 2160, 12, 1, 4},
        {VLK4_VideoFormat_3840x2160p_2398_SID, 89, 3840, 2160, 3, 1, 4},
        {VLK4_VideoFormat_4096x2160p_3000_Int, 108, 4096, 2160, 7, 1, 2},
        {VLK4_VideoFormat_3860x2178p_6000_CbDeb, 126, 3860, 2178, 12, 1, 4},
        {VLK4_VideoFormat_4096x1080p_2398, 145, 4096, 1080, 3, 1, 1},
        {VLK4_VideoFormat_2048x1080p_6000_LVDS, 156, 2048, 1080, 12, 1, 1},
        {VLK4_VideoFormat_4096x2160p_3000_HDMI, 166, 4096, 2160, 7, 1, 2},
        {VLK4_VideoFormat_4096x2160p_11988_VxSen10, 178, 4096, 2160, 16, 1, 4},
        {VLK4_VideoFormat_4096x3072p_2400_VxSen, 180, 4096, 3072, 4, 1, 2},
        {VLK4_VideoFormat_4096x2160p_2398_VxDeb2, 202, 4096, 2160, 3, 1, 2},
        {VLK4_VideoFormat_4096x2160p_3000_Dual2, 211, 4096, 2160, 7, 1, 2},
        {VLK4_VideoFormat_4096x2160p_6000_VxFrm, 231, 4096, 2160, 12, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(static_cast<uint32_t>(c.format), c.value);
        EXPECT_EQ(VLK4VideoFormatInfo::GetImageWidth(c.format), c.width);
        EXPECT_EQ(VLK4VideoFormatInfo::GetImageHeight(c.format), c.height);
        EXPECT_EQ(VLK4VideoFormatInfo::GetFrameRate(c.format), c.rate);
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoScan(c.format), c.scan);
        EXPECT_EQ(VLK4VideoFormatInfo::GetNumberOfChannels(c.format), c.channels);
    }
    // The "_CbSim" rasters give their line length, not the width in their name.
    EXPECT_EQ(VLK4VideoFormatInfo::GetImageWidth(VLK4_VideoFormat_3860x2178p_2398_CbSim), 2750u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetImageWidth(VLK4_VideoFormat_4116x2178p_2500_CbSim), 2640u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetImageWidth(VLK4_VideoFormat_4116x2178p_3000_CbSim), 2200u);
}

// Uses none of the family rows: it checks rules between columns of the same format, so it still
// has something to say about a row whose expected numbers were changed along with the table.
TEST(VLK4VideoFormatInfoTest, RowsAreConsistentWithThemselves)
{
    for (uint32_t value = 1; value < cVLK4VideoFormatCount; ++value)
    {
        SCOPED_TRACE(value);
        const VLK4VideoFormat format = F(value);
        const uint32_t channels = VLK4VideoFormatInfo::GetNumberOfChannels(format);
        const uint32_t map = VLK4VideoFormatInfo::GetVideoChannelMap(format);
        const uint32_t standard = VLK4VideoFormatInfo::GetVideoStandard(format);
        const VLK4VideoRate rate = VLK4VideoFormatInfo::GetFrameRate(format);
        const VLK4PixelRate pixelRate = VLK4VideoFormatInfo::GetPixelRate(format);
        const VLK4VideoScan scan = VLK4VideoFormatInfo::GetVideoScan(format);

        // The map describes how the channels divide the raster.
        if (channels == 1)
        {
            EXPECT_EQ(map, 1u);
        }
        else if (channels == 2)
        {
            EXPECT_TRUE(map == 4 || map == 5);
        }
        else
        {
            EXPECT_EQ(channels, 4u);
            // The two-channel map of the sensor rasters at 10 bits travels on four links.
            EXPECT_TRUE(map == 2 || map == 3 || (value >= 177 && value <= 181 && map == 4));
        }
        // A second field exists exactly on the interlaced standards; a "psf" format is scanned as a
        // progressive frame although it travels in two fields.
        EXPECT_EQ(VLK4VideoFormatInfo::GetImageField2LineStart(format) != 0, IsInterlacedStandard(standard));
        // The rule runs one way only. An interlaced scan needs an interlaced standard, but the
        // reverse would fail on the \"psf\" formats.
        if (scan != VLK4_VideoScan_Progressive)
        {
            EXPECT_TRUE(IsInterlacedStandard(standard));
        }
        EXPECT_NE(scan, VLK4_VideoScan_Unknown);
        // Above SD the pixel clock is fractional exactly when the frame rate is.
        EXPECT_NE(rate, VLK4_VideoRate_Unknown);
        EXPECT_NE(pixelRate, VLK4_PixelRate_Unknown);
        // Relies on the clocks being numbered upwards, with the two SD ones first. Those are left
        // out because they have a duration of 1 at any frame rate: format 4 runs at 30000 / 1001
        // frames on a clock of 13500000 / 1.
        if (pixelRate >= VLK4_PixelRate_74_25_1001)
        {
            EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRateDuration(pixelRate),
                      VLK4VideoFormatInfo::GetVideoRateDuration(rate));
        }
        else
        {
            // Whatever falls below the HD clocks has to be an SD format, so an HD format with an
            // SD clock cannot slip past the branch above.
            EXPECT_TRUE(VLK4VideoFormatInfo::isSD(format));
        }
        // No format runs on the 297 MHz clocks.
        EXPECT_LE(pixelRate, 6u);
        // The tall raster starts above the picture, in the same field.
        if (VLK4VideoFormatInfo::GetTallHeight(format) != 0)
        {
            // Half is the limit because of formats 150 to 154, whose tall height is 1080 against a
            // picture of 2160. In the other families with a tall raster it is at least the full
            // picture height.
            EXPECT_GE(VLK4VideoFormatInfo::GetTallHeight(format),
                      VLK4VideoFormatInfo::GetImageHeight(format) / 2);
            EXPECT_LE(VLK4VideoFormatInfo::GetTallField1LineStart(format),
                      VLK4VideoFormatInfo::GetImageField1LineStart(format));
            EXPECT_LE(VLK4VideoFormatInfo::GetTallField2LineStart(format),
                      VLK4VideoFormatInfo::GetImageField2LineStart(format));
        }
        else
        {
            EXPECT_EQ(VLK4VideoFormatInfo::GetTallField1LineStart(format), 0u);
            EXPECT_EQ(VLK4VideoFormatInfo::GetTallField2LineStart(format), 0u);
        }
        // Two ways of asking the same thing must agree: the SD predicate with standards 1 to 4,
        // and the SID predicate with channel map 3.
        EXPECT_EQ(VLK4VideoFormatInfo::isSD(format), standard >= 1 && standard <= 4);
        EXPECT_EQ(VLK4VideoFormatInfo::isSID(format), map == 3);
    }
}

TEST(VLK4VideoFormatInfoTest, ValuesOutsideTheTableGiveZeroWithoutReport)
{
    // Set up before the first lookup, so that the count at the end of the test covers every call
    // made here.
    VLK4DebugLogWatch log;
    // 0 and 232 sit directly on either side of the valid range. The last value would be -1 if
    // taken as signed and could then pass a check for the upper limit alone.
    for (uint32_t value : {0u, 232u, 233u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(value);
        const VLK4VideoFormat format = F(value);
        EXPECT_EQ(VLK4VideoFormatInfo::GetImageWidth(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetImageHeight(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetTallHeight(format), 0u);
        // Row 0 holds 1 here, but format 0 is no format.
        EXPECT_EQ(VLK4VideoFormatInfo::GetImagePixelStart(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetNumberOfChannels(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetImageField1LineStart(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetImageField2LineStart(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetTallField1LineStart(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetTallField2LineStart(format), 0u);
        EXPECT_FALSE(VLK4VideoFormatInfo::IsSDIFormat(format));
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoStandard(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetFrameRate(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRate(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoScan(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoChannelMap(format), 0u);
        EXPECT_FALSE(VLK4VideoFormatInfo::isSD(format));
        EXPECT_FALSE(VLK4VideoFormatInfo::isQuad(format));
        EXPECT_FALSE(VLK4VideoFormatInfo::isSID(format));
        // The quad and single lookups hand back their input when they have no counterpart for it,
        // even an invalid one, whereas the crop and HDMI lookups answer 0. Callers cannot test
        // these two for 0 to detect a bad format.
        EXPECT_EQ(VLK4VideoFormatInfo::GetQuadFormat(format), format);
        EXPECT_EQ(VLK4VideoFormatInfo::GetSingleFormat(format), format);
        EXPECT_EQ(VLK4VideoFormatInfo::GetCropFormat(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::Get4KHDMIFormat(format), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::Get4KHDMIHalfFormat(format), 0u);
    }
    // Valid frame rates are 1 to 17, so 18 is the first number past them.
    for (uint32_t value : {0u, 18u, 19u, 1000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoRateScale(R(value)), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoRateDuration(R(value)), 0u);
        // No rate has no frequency: 0, not the NaN of 0/0.
        EXPECT_EQ(VLK4VideoFormatInfo::ConvertVideoRateToTicksPerSecond(R(value)), 0.0);
    }
    // Valid pixel rates are 1 to 8, so 9 is the first number past them.
    for (uint32_t value : {0u, 9u, 10u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRateScale(P(value)), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRateDuration(P(value)), 0u);
        EXPECT_EQ(VLK4VideoFormatInfo::ConvertPixelRateToTicksPerSecond(P(value)), 0.0);
    }
    // Values outside the table are an ordinary question with the answer 0, so none of the calls
    // above may leave a message carrying this prefix.
    EXPECT_EQ(log.CountAny("VLK4VideoFormatInfo::"), 0);
}

TEST(VLK4VideoFormatInfoTest, FrameRatesAndTheirFrequencies)
{
    struct Case
    {
        VLK4VideoRate rate;
        uint32_t scale, duration;
        double hertz;
        uint32_t fromHertz; // rates 14.98 and 15 are never recognised
    };
    const Case cases[] = {
        {VLK4_VideoRate_1498, 15000, 1001, 14.985, 0},  {VLK4_VideoRate_1500, 15, 1, 15.0, 0},
        {VLK4_VideoRate_2398, 24000, 1001, 23.976, 3},  {VLK4_VideoRate_2400, 24, 1, 24.0, 4},
        {VLK4_VideoRate_2500, 25, 1, 25.0, 5},          {VLK4_VideoRate_2997, 30000, 1001, 29.97, 6},
        {VLK4_VideoRate_3000, 30, 1, 30.0, 7},          {VLK4_VideoRate_4795, 48000, 1001, 47.952, 8},
        {VLK4_VideoRate_4800, 48, 1, 48.0, 9},          {VLK4_VideoRate_5000, 50, 1, 50.0, 10},
        {VLK4_VideoRate_5994, 60000, 1001, 59.94, 11},  {VLK4_VideoRate_6000, 60, 1, 60.0, 12},
        {VLK4_VideoRate_9590, 96000, 1001, 95.904, 13}, {VLK4_VideoRate_9600, 96, 1, 96.0, 14},
        {VLK4_VideoRate_10000, 100, 1, 100.0, 15},      {VLK4_VideoRate_11988, 120000, 1001, 119.88, 16},
        {VLK4_VideoRate_12000, 120, 1, 120.0, 17},
    };
    // Counts along with the cases to show that the rates are numbered 1 to 17 in this order,
    // without gaps.
    uint32_t value = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(c.rate, value++);
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoRateScale(c.rate), c.scale);
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoRateDuration(c.rate), c.duration);
        // The way back: the pair just confirmed must lead to the same rate, which also shows that
        // no two rates share a pair.
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoRate(c.scale, c.duration), c.rate);
        const double hertz = VLK4VideoFormatInfo::ConvertVideoRateToTicksPerSecond(c.rate);
        // The table gives rounded frequencies, 23.976 for 24000 / 1001 = 23.97602, hence the
        // tolerance.
        EXPECT_NEAR(hertz, c.hertz, 0.001);
        // Feeds in the computed frequency, not the rounded one from the case, so this is a true
        // round trip. Only the first two rates do not survive it.
        EXPECT_EQ(VLK4VideoFormatInfo::ConvertTicksPerSecondToVideoRate(hertz), c.fromHertz);
    }
    // Pairs are matched as they stand, not reduced; 0/0 is no rate although row 0 holds it.
    EXPECT_EQ(VLK4VideoFormatInfo::GetVideoRate(60000, 2002), 0u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetVideoRate(0, 0), 0u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetVideoRate(30, 2), 0u);
}

// A frequency is recognised when it lies strictly between two limits around a rate. 23.97 is a
// limit and gives 0, while 23.9701 gives rate 3; likewise 24.0099 still counts as 24 frames and
// 24.01 does not.
TEST(VLK4VideoFormatInfoTest, FrequencyWindowsAreOpen)
{
    struct Case
    {
        double hertz;
        uint32_t rate;
    };
    // 23.99 falls between the windows of 23.98 and 24 and belongs to neither. NaN gives 0 as well,
    // since each comparison with it is false.
    const Case cases[] = {
        {23.976, 3},  {24.0, 4},   {23.99, 0},  {23.97, 0}, {23.9701, 3}, {24.0099, 4}, {24.01, 0},
        {15.0, 0},    {14.985, 0}, {25.0, 5},   {29.97, 6}, {29.98, 0},   {30.0, 7},    {47.95, 8},
        {48.0, 9},    {50.0, 10},  {59.94, 11}, {60.0, 12}, {95.9, 13},   {96.0, 14},   {100.0, 15},
        {119.88, 16}, {120.0, 17}, {0.0, 0},    {-24.0, 0}, {1e12, 0},    {NAN, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VLK4VideoFormatInfo::ConvertTicksPerSecondToVideoRate(c.hertz), c.rate) << c.hertz;
    }
}

TEST(VLK4VideoFormatInfoTest, PixelClocksAndTheirFrequencies)
{
    struct Case
    {
        VLK4PixelRate rate;
        // 64 bits are needed: the fractional clocks keep the whole frequency times 1000 as their
        // scale, and 74250000000 is well above the 32-bit limit of 4294967295.
        uint64_t scale, duration;
        double hertz;
    };
    const Case cases[] = {
        {VLK4_PixelRate_13_5, 13500000, 1, 13500000.0},
        {VLK4_PixelRate_27, 27000000, 1, 27000000.0},
        {VLK4_PixelRate_74_25_1001, 74250000000ULL, 1001, 74175824.1758},
        {VLK4_PixelRate_74_25, 74250000, 1, 74250000.0},
        {VLK4_PixelRate_148_5_1001, 148500000000ULL, 1001, 148351648.3516},
        {VLK4_PixelRate_148_5, 148500000, 1, 148500000.0},
        {VLK4_PixelRate_297_1001, 297000000000ULL, 1001, 296703296.7033},
        {VLK4_PixelRate_297, 297000000, 1, 297000000.0},
    };
    // Shows that the clocks are numbered 1 to 8 in this order; the checks on format rows compare
    // these numbers by size.
    uint32_t value = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(c.rate, value++);
        EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRateScale(c.rate), c.scale);
        EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRateDuration(c.rate), c.duration);
        EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRate(c.scale, c.duration), c.rate);
        const double hertz = VLK4VideoFormatInfo::ConvertPixelRateToTicksPerSecond(c.rate);
        EXPECT_NEAR(hertz, c.hertz, 0.001);
        EXPECT_EQ(VLK4VideoFormatInfo::ConvertTicksPerSecondToPixelRate(hertz), c.rate);
    }
    // The cases above allow for rounding, this one asks for the quotient itself, so a constant cut
    // to a few decimals would not do.
    EXPECT_DOUBLE_EQ(VLK4VideoFormatInfo::ConvertPixelRateToTicksPerSecond(VLK4_PixelRate_74_25_1001),
                     74250000000.0 / 1001.0);
    // Scales are in hertz. The same clock given in kilohertz, 74250 over 1001, is not recognised.
    EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRate(74250, 1001), 0u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetPixelRate(0, 0), 0u);
    // The limit lies 10 kHz below 13.5 MHz and is itself excluded, so one hertz more is enough to
    // match.
    EXPECT_EQ(VLK4VideoFormatInfo::ConvertTicksPerSecondToPixelRate(13490000.0), 0u);
    EXPECT_EQ(VLK4VideoFormatInfo::ConvertTicksPerSecondToPixelRate(13490001.0), 1u);
    // Lies between the two neighbouring clocks, 74175824 and 74250000, and matches neither window.
    EXPECT_EQ(VLK4VideoFormatInfo::ConvertTicksPerSecondToPixelRate(74200000.0), 0u);
    EXPECT_EQ(VLK4VideoFormatInfo::ConvertTicksPerSecondToPixelRate(0.0), 0u);
}

// This lookup considers SDI formats only and returns the lowest number that fits, so a raster
// known only from other families gives 0.
TEST(VLK4VideoFormatInfoTest, FormatsFromRasterRateAndScan)
{
    struct Case
    {
        uint32_t width, height, rate, scan, format;
    };
    // Several rows can fit one question. 3840x2160 progressive at 23.98 fits the SDI formats 59,
    // 64 and 89, and the answer is 59. The last three cases fail for different reasons: a rate
    // without such a raster, a field order that 1080 lines do not use, and all zeros.
    const Case cases[] = {
        {1920, 1080, 3, 1, 21}, // the "psf" format comes before its progressive twin
        {720, 486, 6, 3, 4},     {3840, 2160, 3, 1, 59},  {720, 576, 5, 2, 8},
        {1280, 720, 12, 1, 17},  {1920, 1080, 12, 1, 35}, {2048, 1080, 6, 2, 37},
        {4096, 2160, 12, 1, 88}, {3860, 2178, 3, 1, 0}, // none of those rows is an SDI format
        {720, 486, 3, 1, 0},                            // nor are the 486 "psf" rows
        {1920, 1080, 1, 1, 0},   {1920, 1080, 5, 3, 0},   {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoFormat(c.width, c.height, R(c.rate),
                                                      static_cast<VLK4VideoScan>(c.scan)),
                  c.format)
            << c.width << "x" << c.height << " rate " << c.rate << " scan " << c.scan;
    }
    // Over every SDI format: the answer is the lowest SDI format of the same raster, rate and scan.
    for (uint32_t value = 1; value < cVLK4VideoFormatCount; ++value)
    {
        const VLK4VideoFormat format = F(value);
        // Other formats are skipped because the lookup cannot return them; it would give 0 or a
        // different, SDI format of the same raster.
        if (!VLK4VideoFormatInfo::IsSDIFormat(format))
        {
            continue;
        }
        const VLK4VideoFormat found = VLK4VideoFormatInfo::GetVideoFormat(
            VLK4VideoFormatInfo::GetImageWidth(format), VLK4VideoFormatInfo::GetImageHeight(format),
            VLK4VideoFormatInfo::GetFrameRate(format), VLK4VideoFormatInfo::GetVideoScan(format));
        // Stops here on 0, since the checks below would otherwise describe a format that does not
        // exist.
        ASSERT_NE(found, 0u) << value;
        EXPECT_LE(found, format) << value;
        EXPECT_TRUE(VLK4VideoFormatInfo::IsSDIFormat(found)) << value;
        // Tries every number below the answer to prove that no earlier SDI format has the same
        // four properties. Together with the comparison against the format itself, this pins the
        // answer down completely.
        for (uint32_t lower = 1; lower < found; ++lower)
        {
            const VLK4VideoFormat other = F(lower);
            EXPECT_FALSE(
                VLK4VideoFormatInfo::IsSDIFormat(other) &&
                VLK4VideoFormatInfo::GetImageWidth(other) == VLK4VideoFormatInfo::GetImageWidth(format) &&
                VLK4VideoFormatInfo::GetImageHeight(other) == VLK4VideoFormatInfo::GetImageHeight(format) &&
                VLK4VideoFormatInfo::GetFrameRate(other) == VLK4VideoFormatInfo::GetFrameRate(format) &&
                VLK4VideoFormatInfo::GetVideoScan(other) == VLK4VideoFormatInfo::GetVideoScan(format))
                << value << " also matches " << lower;
        }
    }
}

// This overload searches all formats, SDI or not, and again takes the first that fits. The scan is
// not part of the question.
TEST(VLK4VideoFormatInfoTest, FormatsFromStandardRateAndChannels)
{
    struct Case
    {
        uint32_t standard, rate, channels, format;
    };
    // The channel count separates families that share a standard: standard 7 at 23.98 gives 26,
    // 212 or 64 for one, two or four channels. With standard 6 at 25 frames both 18 and 23 fit,
    // and the interlaced 18 wins because it comes first. The cases with 0 have a rate, a standard
    // or a channel count that no row combines.
    const Case cases[] = {
        {7, 3, 1, 26},   {7, 3, 4, 64},   {7, 3, 2, 212},  {6, 3, 1, 21}, {6, 3, 4, 59}, {6, 5, 1, 18},
        {1, 6, 1, 3}, // the first of the 486 rows at 29.97, not the SDI one
        {12, 3, 1, 145}, {12, 3, 2, 104}, {26, 4, 4, 177}, {7, 1, 1, 0},  {31, 3, 1, 0}, {7, 3, 3, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoFormat(static_cast<VLK4VideoStandard>(c.standard), R(c.rate),
                                                      c.channels),
                  c.format)
            << "standard " << c.standard << " rate " << c.rate << " channels " << c.channels;
    }
    for (uint32_t value = 1; value < cVLK4VideoFormatCount; ++value)
    {
        const VLK4VideoFormat format = F(value);
        // Asks with the format's own three values, so there must be an answer: at worst the format
        // itself, otherwise an earlier one that agrees in all three.
        const VLK4VideoFormat found = VLK4VideoFormatInfo::GetVideoFormat(
            VLK4VideoFormatInfo::GetVideoStandard(format), VLK4VideoFormatInfo::GetFrameRate(format),
            VLK4VideoFormatInfo::GetNumberOfChannels(format));
        ASSERT_NE(found, 0u) << value;
        EXPECT_LE(found, format) << value;
        EXPECT_EQ(VLK4VideoFormatInfo::GetVideoStandard(found),
                  VLK4VideoFormatInfo::GetVideoStandard(format));
        EXPECT_EQ(VLK4VideoFormatInfo::GetFrameRate(found), VLK4VideoFormatInfo::GetFrameRate(format));
        EXPECT_EQ(VLK4VideoFormatInfo::GetNumberOfChannels(found),
                  VLK4VideoFormatInfo::GetNumberOfChannels(format));
    }
}

TEST(VLK4VideoFormatInfoTest, QuadAndSingleFormats)
{
    // 1080 psf and p formats at 1920 and 2048 wide, and their 3840- and 4096-wide quad counterparts.
    struct Range
    {
        uint32_t single, quad, count;
    };
    // Formats 21 to 35 pair with 59 to 73, and 39 to 53 with 74 to 88, each at a constant
    // distance. The interlaced formats 18 to 20 and 36 to 38 lie outside both ranges and have no
    // quad counterpart.
    const Range ranges[] = {{21, 59, 15}, {39, 74, 15}};
    std::set<uint32_t> quads;
    for (const Range& range : ranges)
    {
        for (uint32_t k = 0; k < range.count; ++k)
        {
            const VLK4VideoFormat single = F(range.single + k);
            const VLK4VideoFormat quad = F(range.quad + k);
            // Collects the 30 quad formats, so the loop after this one can require every other
            // number to be no quad.
            quads.insert(quad);
            EXPECT_EQ(VLK4VideoFormatInfo::GetQuadFormat(single), quad) << single;
            EXPECT_EQ(VLK4VideoFormatInfo::GetSingleFormat(quad), single) << quad;
            EXPECT_EQ(VLK4VideoFormatInfo::GetFrameRate(single), VLK4VideoFormatInfo::GetFrameRate(quad));
            // The quad picture is twice as wide, for example 1920 to 3840, while rate and standard
            // stay those of a single channel.
            EXPECT_EQ(VLK4VideoFormatInfo::GetImageWidth(single) * 2,
                      VLK4VideoFormatInfo::GetImageWidth(quad));
            EXPECT_EQ(VLK4VideoFormatInfo::GetVideoStandard(single),
                      VLK4VideoFormatInfo::GetVideoStandard(quad));
        }
    }
    // Starts at 0 and runs two numbers past the last format, so invalid values are covered too.
    for (uint32_t value = 0; value < cVLK4VideoFormatCount + 2; ++value)
    {
        const bool quad = quads.count(value) != 0;
        EXPECT_EQ(VLK4VideoFormatInfo::isQuad(F(value)), quad) << value;
        if (!quad)
        {
            EXPECT_EQ(VLK4VideoFormatInfo::GetSingleFormat(F(value)), F(value)) << value;
        }
    }
    // 26 is 5 above 21, so its quad is 59 + 5 = 64. The next checks cover an interlaced format
    // without a quad and a quad passed in again; both come back unchanged.
    EXPECT_EQ(VLK4VideoFormatInfo::GetQuadFormat(F(26)), 64u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetQuadFormat(F(18)), 18u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetSingleFormat(F(74)), 39u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetQuadFormat(F(59)), 59u);
}

TEST(VLK4VideoFormatInfoTest, CropFormats)
{
    struct Range
    {
        uint32_t from, to, count;
    };
    // Each range maps formats one to one at a fixed distance, from 2048 or 4096 wide to 1920 or
    // 3840. The first one, 36 to 53, includes the interlaced formats.
    const Range ranges[] = {{36, 18, 18}, {74, 59, 15},  {94, 89, 5},
                            {104, 99, 5}, {162, 157, 5}, {222, 212, 10}};
    std::set<uint32_t> mapped;
    for (const Range& range : ranges)
    {
        for (uint32_t k = 0; k < range.count; ++k)
        {
            const VLK4VideoFormat from = F(range.from + k);
            const VLK4VideoFormat to = F(range.to + k);
            mapped.insert(from);
            SCOPED_TRACE(from);
            EXPECT_EQ(VLK4VideoFormatInfo::GetCropFormat(from), to);
            // The narrower format of the same height, rate, scan and channel layout.
            EXPECT_LT(VLK4VideoFormatInfo::GetImageWidth(to), VLK4VideoFormatInfo::GetImageWidth(from));
            EXPECT_EQ(VLK4VideoFormatInfo::GetImageHeight(to), VLK4VideoFormatInfo::GetImageHeight(from));
            EXPECT_EQ(VLK4VideoFormatInfo::GetFrameRate(to), VLK4VideoFormatInfo::GetFrameRate(from));
            EXPECT_EQ(VLK4VideoFormatInfo::GetVideoScan(to), VLK4VideoFormatInfo::GetVideoScan(from));
            EXPECT_EQ(VLK4VideoFormatInfo::GetVideoChannelMap(to),
                      VLK4VideoFormatInfo::GetVideoChannelMap(from));
        }
    }
    // 18 + 15 + 5 + 5 + 5 + 10 = 58; a smaller set would mean that two ranges overlap.
    EXPECT_EQ(mapped.size(), 58u);
    for (uint32_t value = 0; value < cVLK4VideoFormatCount; ++value)
    {
        if (mapped.count(value) == 0)
        {
            // Unlike the quad lookup, a format with nothing to crop to gives 0 and not itself, so
            // callers must check before using the result.
            EXPECT_EQ(VLK4VideoFormatInfo::GetCropFormat(F(value)), 0u) << value;
        }
    }
    // 44 is 8 above 36, which leads to 18 + 8 = 26. Format 18 is already the narrow one and gives
    // 0.
    EXPECT_EQ(VLK4VideoFormatInfo::GetCropFormat(F(44)), 26u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetCropFormat(F(18)), 0u);
}

// Two lookups share the same targets, 157 to 166. Quad formats up to 30 frames map to the HDMI
// format of their own rate, and those above 30 map to the one with half their rate.
TEST(VLK4VideoFormatInfoTest, HDMI4KFormats)
{
    for (uint32_t value = 0; value < cVLK4VideoFormatCount; ++value)
    {
        // Both expectations stay 0 unless a range below applies. The ranges do not overlap, so a
        // format has at most one of the two answers, and the \"psf\" quads from 59 and 74 on have
        // none.
        uint32_t full = 0;
        uint32_t half = 0;
        if (value >= 64 && value <= 68)
        {
            full = 157 + (value - 64);
        }
        if (value >= 79 && value <= 83)
        {
            full = 162 + (value - 79);
        }
        if (value >= 69 && value <= 73)
        {
            // Format 71 runs at 50 frames and gives 157 + 2 = 159, which runs at 25.
            half = 157 + (value - 69);
        }
        if (value >= 84 && value <= 88)
        {
            half = 162 + (value - 84);
        }
        EXPECT_EQ(VLK4VideoFormatInfo::Get4KHDMIFormat(F(value)), full) << value;
        EXPECT_EQ(VLK4VideoFormatInfo::Get4KHDMIHalfFormat(F(value)), half) << value;
        if (half != 0)
        {
            // Half the rate: 47.95 to 23.98 ... 60 to 30.
            EXPECT_EQ(VLK4VideoFormatInfo::GetVideoRateScale(VLK4VideoFormatInfo::GetFrameRate(F(value))),
                      2 * VLK4VideoFormatInfo::GetVideoRateScale(VLK4VideoFormatInfo::GetFrameRate(F(half))))
                << value;
        }
    }
    EXPECT_EQ(VLK4VideoFormatInfo::Get4KHDMIFormat(F(79)), 162u);
    EXPECT_EQ(VLK4VideoFormatInfo::Get4KHDMIHalfFormat(F(84)), 162u);
}

TEST(VLK4VideoFormatInfoTest, FamilyPredicates)
{
    // Going up to 232 checks that the predicates also say no to the first number past the table.
    for (uint32_t value = 0; value < cVLK4VideoFormatCount + 1; ++value)
    {
        EXPECT_EQ(VLK4VideoFormatInfo::isSID(F(value)), value >= 89 && value <= 98) << value;
        EXPECT_EQ(VLK4VideoFormatInfo::isSD(F(value)), value >= 1 && value <= 9) << value;
    }
    EXPECT_TRUE(VLK4VideoFormatInfo::isQuad(F(59)));
    // Format 89 is 3840x2160 on four channels like format 64, but it divides the picture by map 3
    // and so counts as SID, not quad.
    EXPECT_FALSE(VLK4VideoFormatInfo::isQuad(F(89)));
}

// Single numbers stated directly, with no family row or loop in between, so a failure here points
// at one column of one format.
TEST(VLK4VideoFormatInfoTest, SpotValues)
{
    EXPECT_EQ(VLK4VideoFormatInfo::GetImageHeight(F(18)), 1080u);
    // 18 is interlaced and has a second field; 26 has the same raster but is sent as one frame, so
    // its line is 0.
    EXPECT_EQ(VLK4VideoFormatInfo::GetImageField2LineStart(F(18)), 584u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetImageField2LineStart(F(26)), 0u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetNumberOfChannels(F(0)), 0u);
    // Here the tall height is half the picture's 2160, the case that the consistency test has to
    // allow for.
    EXPECT_EQ(VLK4VideoFormatInfo::GetTallHeight(F(150)), 1080u);
    EXPECT_EQ(VLK4VideoFormatInfo::GetTallField2LineStart(F(54)), 1185u);
}
