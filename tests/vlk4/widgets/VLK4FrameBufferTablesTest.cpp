// The fixed numbers of the frame-buffer channels, row for row.

#include "vlk4/widgets/VLK4FrameBufferTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Tables = VLK4FrameBufferTables;

// Standard, then capture line, display line, capture field-ID and display field-ID offsets; every
// standard not listed has none.
struct OffsetRow
{
    // Used as the key of a row, not as its position: the test looks a standard up here, so rows
    // may come in any order and leave gaps.
    uint32_t standard;
    // Signed, because an offset can point backwards: standard 1 expects -3 here and -1 for its
    // display field ID.
    int32_t captureLine;
    int32_t displayLine;
    int32_t captureFieldID;
    int32_t displayFieldID;
};

TEST(VLK4FrameBufferTablesTest, LineAndFieldIDOffsetsByStandard)
{
    const std::vector<OffsetRow> rows = {
        {1, -3, 0, 0, -1}, // 486i
        {2, 4, 0, 0, 0},   // 486p
        {3, 0, 0, 0, -1},  // 576i
        {4, 4, 0, 0, 0},   // 576p
        {5, 5, 0, 0, 0},   // 720p
        {6, 0, 0, 0, -1},  // 1080i
        {7, 4, 0, 0, 0},   // 1080p
        {8, 0, 0, 0, -1},  {9, 4, 0, 0, 0},  {10, 0, 0, 0, -1},
        {13, 4, 0, 4, 0},  {16, 4, 0, 4, 0}, {26, 4, 0, 0, 0},
    };
    // Walks every standard rather than just the listed rows, so a stray non-zero offset at an
    // unlisted standard, such as 11, fails too. The tables are indexed directly by standard and
    // therefore need cVLK4VideoStandardCount entries each.
    for (uint32_t standard = 0; standard < cVLK4VideoStandardCount; standard++)
    {
        SCOPED_TRACE("standard " + std::to_string(standard));
        OffsetRow expected = {standard, 0, 0, 0, 0};
        for (const OffsetRow& row : rows)
        {
            if (row.standard == standard)
            {
                // The scan goes on after a match, so if a standard were listed twice the later row
                // would win.
                expected = row;
            }
        }
        EXPECT_EQ(expected.captureLine, Tables::cCaptureLineOffsets[standard]);
        EXPECT_EQ(expected.displayLine, Tables::cDisplayLineOffsets[standard]);
        EXPECT_EQ(expected.captureFieldID, Tables::cCaptureFieldIDOffsets[standard]);
        EXPECT_EQ(expected.displayFieldID, Tables::cDisplayFieldIDOffsets[standard]);
    }
}

struct PulseRow
{
    // Standard and rate are plain numbers that the test casts to the enums, so a row depends on
    // the enumerators keeping their numeric values.
    uint32_t standard;
    uint32_t rate;
    uint32_t line;
    uint32_t pixel;
};

// With an output line delay of 2.
TEST(VLK4FrameBufferTablesTest, FramePulseByStandardAndRate)
{
    const PulseRow rows[] = {
        {1, 6, 6, 170},    {1, 0, 6, 170},    {3, 5, 3, 162},      {5, 10, 3, 2160},     {5, 12, 3, 1500},
        {5, 11, 3, 1500},  {6, 3, 3, 3196},   {6, 4, 3, 3196},     {6, 5, 3, 2976},      {6, 6, 3, 2096},
        {6, 7, 3, 2096},   {7, 3, 3, 3196},   {7, 4, 3, 3196},     {7, 5, 3, 2976},      {7, 6, 3, 2096},
        {7, 7, 3, 2096},   {7, 8, 3, 2558},   {7, 9, 3, 2558},     {7, 10, 3, 2448},     {7, 11, 3, 2008},
        {7, 12, 3, 2008},  {8, 3, 3, 3324},   {8, 4, 3, 3324},     {8, 5, 3, 3104},      {8, 6, 3, 2224},
        {9, 3, 3, 3324},   {9, 4, 3, 3324},   {9, 5, 3, 3104},     {9, 6, 3, 2224},      {9, 7, 3, 2224},
        {9, 8, 3, 2686},   {9, 9, 3, 2686},   {9, 10, 3, 2576},    {9, 12, 3, 2136},     {19, 5, 3, 3104},
        {25, 10, 3, 2576}, {28, 11, 3, 2136}, {15, 3, 1122, 3324}, {15, 10, 1122, 2576}, {18, 12, 1122, 2136},
        {2, 6, 1, 1},      {10, 5, 1, 1},     {30, 12, 1, 1},      {0, 0, 1, 1},
    };
    for (const PulseRow& row : rows)
    {
        SCOPED_TRACE("standard " + std::to_string(row.standard) + " rate " + std::to_string(row.rate));
        // No row expects 0 for line or pixel, so a call that left either output unwritten would
        // fail, also for the 1, 1 rows.
        uint32_t line = 0;
        uint32_t pixel = 0;
        Tables::GetFramePulse(static_cast<VLK4VideoStandard>(row.standard),
                              static_cast<VLK4VideoRate>(row.rate), 2, line, pixel);
        EXPECT_EQ(row.line, line);
        EXPECT_EQ(row.pixel, pixel);
    }
}

TEST(VLK4FrameBufferTablesTest, QuadrantOffsetsOfCaptureAndPlayback)
{
    // In each row field 2 lies 11008 after field 1, for instance 5472 + 11008 = 16480. Channels 3
    // and 4 repeat channels 1 and 2 shifted by 11888640, which is 1080 times 11008: 5472 +
    // 11888640 = 11894112. Capture and playback differ only for channels 2 and 4 and the fallback,
    // where playback starts 16 lower.
    const uint32_t rows[5][4] = {{0, 11008, 0, 11008},
                                 {5472, 16480, 5456, 16464},
                                 {11888640, 11899648, 11888640, 11899648},
                                 {11894112, 11905120, 11894096, 11905104},
                                 {11894112, 11905120, 11894096, 11905104}};
    // Channels 1 to 4, and 0 (none) takes the last row.
    const uint32_t channels[5] = {1, 2, 3, 4, 0};
    // The index picks the expected row, while the channel number comes from channels[i]; the two
    // differ, as row 4 belongs to channel 0.
    for (int i = 0; i < 5; i++)
    {
        SCOPED_TRACE("channel " + std::to_string(channels[i]));
        const Tables::QuadrantOffsets& quadrant = Tables::Quadrant(channels[i]);
        EXPECT_EQ(rows[i][0], quadrant.captureField1);
        EXPECT_EQ(rows[i][1], quadrant.captureField2);
        EXPECT_EQ(rows[i][2], quadrant.playbackField1);
        EXPECT_EQ(rows[i][3], quadrant.playbackField2);
    }
}

// Pixel format, then colour range, sampling, colour space and bit depth.
TEST(VLK4FrameBufferTablesTest, VideoPropertiesByPixelFormat)
{
    // The position of a row is the numeric value of the pixel format, so a new format has to go in
    // at its own value. Formats 0 and 24 expect zero in all four properties.
    const uint32_t rows[35][4] = {
        {0, 0, 0, 0}, {1, 1, 2, 2}, {1, 1, 2, 1}, {2, 4, 3, 1}, {2, 4, 3, 1}, {2, 3, 3, 2}, {1, 1, 2, 1},
        {2, 4, 3, 1}, {2, 3, 3, 2}, {1, 1, 2, 2}, {1, 1, 2, 1}, {1, 1, 2, 1}, {1, 1, 2, 1}, {2, 3, 3, 2},
        {2, 3, 3, 2}, {1, 2, 2, 2}, {2, 3, 3, 2}, {2, 3, 3, 3}, {1, 1, 2, 2}, {1, 1, 2, 2}, {1, 1, 2, 2},
        {2, 3, 3, 2}, {1, 3, 2, 3}, {1, 1, 2, 3}, {0, 0, 0, 0}, {1, 1, 2, 2}, {1, 1, 2, 2}, {1, 5, 3, 2},
        {1, 5, 3, 3}, {1, 5, 3, 2}, {1, 5, 3, 3}, {1, 5, 3, 3}, {1, 1, 2, 2}, {1, 1, 2, 3}, {1, 5, 3, 3},
    };
    for (uint32_t p = 0; p < 35; p++)
    {
        SCOPED_TRACE("pixel format " + std::to_string(p));
        const Tables::VideoProperties& properties = Tables::cVideoProperties[p];
        EXPECT_EQ(rows[p][0], static_cast<uint32_t>(properties.range));
        EXPECT_EQ(rows[p][1], static_cast<uint32_t>(properties.sampling));
        EXPECT_EQ(rows[p][2], static_cast<uint32_t>(properties.space));
        EXPECT_EQ(rows[p][3], static_cast<uint32_t>(properties.depth));
    }
}

struct PreloadCase
{
    const char* what;
    uint32_t edgeWidth;
    uint32_t edgeHeight;
    uint32_t leftFill;
    uint32_t cadence;
    uint32_t imageWidth;
    // When this is false only the return value is compared, and the four sizes after it are
    // placeholders.
    bool required;
    uint32_t left;
    uint32_t right;
    uint32_t top;
    uint32_t bottom;
};

// Where a preload is required, left + image + right comes to a whole number of cadences: 8 + 3840
// + 8 = 3856 = 482 * 8, and with a fill of 6, 6 + 3840 + 10 gives the same 3856. Top and bottom
// take the edge height without rounding. With a cadence of 0 there is nothing to round to, and no
// preload is asked for even though edges are given.
TEST(VLK4FrameBufferTablesTest, BayerPreloadRoundsTheEdgesToWholeCadences)
{
    const PreloadCase cases[] = {
        {"height only", 0, 8, 0, 8, 3840, true, 0, 0, 8, 8},
        // 4 rounds up to one cadence of 8; 3840 + 8 + 4 up to 3856 leaves 8 on the right.
        {"edge within a cadence", 4, 4, 0, 8, 3840, true, 8, 8, 4, 4},
        // The left fill covers the edge: it is the preload; 3846 + 4 rounds up to 3856.
        {"fill covers the edge", 4, 4, 6, 8, 3840, true, 6, 10, 4, 4},
        // 10 - 2 = 8 is one cadence of 8 exactly; 4096 + 8 + 10 up to 4120 leaves 16.
        {"edge beyond the fill", 10, 2, 2, 8, 4096, true, 8, 16, 2, 2},
        {"no edges", 0, 0, 0, 8, 3840, false, 0, 0, 0, 0},
        {"no cadence", 4, 4, 0, 0, 3840, false, 0, 0, 0, 0},
    };
    for (const PreloadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // 99 is not an expected size in any case, so an output that a required preload failed to
        // set shows up.
        uint32_t left = 99, right = 99, top = 99, bottom = 99;
        EXPECT_EQ(c.required, Tables::GetBayerPreload(c.edgeWidth, c.edgeHeight, c.leftFill, c.cadence,
                                                      c.imageWidth, left, right, top, bottom));
        if (c.required)
        {
            EXPECT_EQ(c.left, left);
            EXPECT_EQ(c.right, right);
            EXPECT_EQ(c.top, top);
            EXPECT_EQ(c.bottom, bottom);
        }
    }
}

} // namespace
