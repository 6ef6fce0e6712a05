/*
 * Checks a table of 65 display timings, the values derived from it, and objects that hold an
 * editable copy of one row. The static functions take a format number, read its row and fall back
 * to row 0 when the number is past the end. An object starts from a row, its setters change single
 * fields, and its getters write through a reference and return a status. The derived getters work
 * from the current fields, so they can fail once edits contradict each other. Matching and
 * equality compare the vertical frequency as a rounded whole number.
 */
#include "vlk4/common/VLK4VesaConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// The timing table as published: label; H total, active, front porch, sync, polarity, kHz; V total,
// active, front porch, sync, polarity; scan; V Hz; pixel MHz; clocks per pixel; protocol; colorimetry;
// quantisation; DMT, STD, CVT, VIC, reduced blanking.
struct Timing
{
    // Kept as a plain number, equal to the row's position in the table, so that the test pins the
    // enumerators' values as well as the row contents.
    uint32_t format;
    const char* label;
    // Counts are in pixels. The back porch has no column because it is what remains of the total:
    // row 1 gives 800 - 640 - 16 - 96 = 48.
    uint32_t hTotal, hActive, hFront, hSync, hPolarity;
    // Frequencies are stored figures and need not agree with the other columns to the last digit.
    // Row 1 lists 31.469 kHz, while 25.18 MHz over 800 pixels would give 31.475, so an expected
    // value must not be recomputed from its neighbours.
    double hKHz;
    // In the interlaced rows 49, 51, 63 and 64 the line counts belong to the first field, not the
    // frame: row 64 holds 562 total and 540 active for a 1080-line picture. Scan is 1 in the
    // progressive rows; row 49 carries 3 and the other interlaced rows carry 2, so a test for
    // interlacing must accept both.
    uint32_t vTotal, vActive, vFront, vSync, vPolarity, scan;
    double vHz, pixelMHz;
    // Clocks per pixel is 2 in rows 49 and 51 and 1 elsewhere. It turns pixel counts into clock
    // counts, so row 49's 858 pixels take 1716 clocks.
    uint32_t clocks, protocol, colorimetry, quantization, dmt, std, cvt, vic, rb;
};

// clang-format off
const Timing cTimings[] = {
    {0, "Unknown", 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 2, 8, 3, 0x00, 0x0000, 0x000000, 0, 0},
    {1, "VGA 640x480 60Hz", 800, 640, 16, 96, 1, 31.469, 525, 480, 10, 2, 1, 1, 59.94, 25.18, 1, 0, 2, 2, 0x04, 0x3140, 0x000000, 0, 0},
    {2, "VGA 640x480 72Hz", 832, 640, 24, 40, 1, 37.861, 520, 480, 9, 3, 1, 1, 72.809, 31.5, 1, 0, 2, 2, 0x05, 0x314C, 0x000000, 0, 0},
    {3, "VGA 640x480 75Hz", 840, 640, 16, 64, 1, 37.5, 500, 480, 1, 3, 1, 1, 75, 31.5, 1, 0, 2, 2, 0x06, 0x314F, 0x000000, 0, 0},
    {4, "VGA 640x480 85Hz", 832, 640, 56, 56, 1, 43.269, 509, 480, 1, 3, 1, 1, 85.008, 36, 1, 0, 2, 2, 0x07, 0x3159, 0x000000, 0, 0},
    {5, "SVGA 800x600 56Hz", 1024, 800, 24, 72, 0, 35.156, 625, 600, 1, 2, 0, 1, 56.25, 36, 1, 0, 2, 2, 0x08, 0x0000, 0x000000, 0, 0},
    {6, "SVGA 800x600 60Hz", 1056, 800, 40, 128, 0, 37.879, 628, 600, 1, 4, 0, 1, 60.317, 40, 1, 0, 2, 2, 0x09, 0x4540, 0x000000, 0, 0},
    {7, "SVGA 800x600 72Hz", 1040, 800, 56, 120, 0, 48.077, 666, 600, 37, 6, 0, 1, 72.188, 50, 1, 0, 2, 2, 0x0A, 0x454C, 0x000000, 0, 0},
    {8, "SVGA 800x600 75Hz", 1056, 800, 16, 80, 0, 46.875, 625, 600, 1, 3, 0, 1, 75, 49.5, 1, 0, 2, 2, 0x0B, 0x454F, 0x000000, 0, 0},
    {9, "SVGA 800x600 85Hz", 1048, 800, 32, 64, 0, 53.674, 631, 600, 1, 3, 0, 1, 85.061, 56.25, 1, 0, 2, 2, 0x0C, 0x4559, 0x000000, 0, 0},
    {10, "XGA 1024x768 60Hz", 1344, 1024, 24, 136, 1, 48.363, 806, 768, 3, 6, 1, 1, 60.004, 65, 1, 0, 2, 2, 0x10, 0x6140, 0x000000, 0, 0},
    {11, "XGA 1024x768 70Hz", 1328, 1024, 24, 136, 1, 56.476, 806, 768, 3, 6, 1, 1, 70.069, 75, 1, 0, 2, 2, 0x11, 0x614A, 0x000000, 0, 0},
    {12, "XGA 1024x768 75Hz", 1312, 1024, 16, 96, 0, 60.023, 800, 768, 1, 3, 0, 1, 75.029, 78.75, 1, 0, 2, 2, 0x12, 0x614F, 0x000000, 0, 0},
    {13, "XGA 1024x768 85Hz", 1376, 1024, 48, 96, 0, 68.677, 808, 768, 1, 3, 0, 1, 84.997, 94.5, 1, 0, 2, 2, 0x13, 0x6159, 0x000000, 0, 0},
    {14, "XGA+ 1152x864 75Hz", 1600, 1152, 64, 128, 0, 67.5, 900, 864, 1, 3, 0, 1, 75, 108, 1, 0, 2, 2, 0x15, 0x714F, 0x000000, 0, 0},
    {15, "WXGA 1280x768 60Hz (RB)", 1440, 1280, 48, 32, 0, 47.396, 790, 768, 3, 7, 1, 1, 59.995, 68.25, 1, 0, 2, 2, 0x16, 0x0000, 0x7F1C21, 0, 1},
    {16, "WXGA 1280x768 60Hz", 1664, 1280, 64, 128, 1, 47.776, 798, 768, 3, 7, 0, 1, 59.87, 79.5, 1, 0, 2, 2, 0x17, 0x0000, 0x7F1C28, 0, 0},
    {17, "WXGA 1280x768 75Hz", 1696, 1280, 80, 128, 1, 60.289, 805, 768, 3, 7, 0, 1, 74.893, 102.25, 1, 0, 2, 2, 0x18, 0x0000, 0x7F1C44, 0, 0},
    {18, "WXGA 1280x768 85Hz", 1712, 1280, 80, 136, 1, 68.633, 809, 768, 3, 7, 0, 1, 84.837, 117.5, 1, 0, 2, 2, 0x19, 0x0000, 0x7F1C62, 0, 0},
    {19, "WXGA 1280x800 60Hz", 1680, 1280, 72, 128, 1, 49.702, 831, 800, 3, 6, 0, 1, 59.81, 83.5, 1, 0, 2, 2, 0x1C, 0x8100, 0x8F1828, 0, 0},
    {20, "WXGA 1280x800 75Hz", 1696, 1280, 80, 128, 1, 62.795, 838, 800, 3, 6, 0, 1, 74.934, 106.5, 1, 0, 2, 2, 0x1D, 0x810F, 0x8F1844, 0, 0},
    {21, "WXGA 1280x800 85Hz", 1712, 1280, 80, 136, 1, 71.554, 843, 800, 3, 6, 0, 1, 84.88, 122.5, 1, 0, 2, 2, 0x1E, 0x8119, 0x8F1862, 0, 0},
    {22, "SXGA- 1280x960 60Hz", 1800, 1280, 96, 112, 0, 60, 1000, 960, 1, 3, 0, 1, 60, 108, 1, 0, 2, 2, 0x20, 0x8140, 0x000000, 0, 0},
    {23, "SXGA- 1280x960 85Hz", 1728, 1280, 64, 160, 0, 85.938, 1011, 960, 1, 3, 0, 1, 85.002, 148.5, 1, 0, 2, 2, 0x21, 0x8159, 0x000000, 0, 0},
    {24, "SXGA 1280x1024 60Hz", 1688, 1280, 48, 112, 0, 63.981, 1066, 1024, 1, 3, 0, 1, 60.02, 108, 1, 0, 2, 2, 0x23, 0x8180, 0x000000, 0, 0},
    {25, "SXGA 1280x1024 75Hz", 1688, 1280, 16, 144, 0, 79.976, 1066, 1024, 1, 3, 0, 1, 75.025, 135, 1, 0, 2, 2, 0x24, 0x818F, 0x000000, 0, 0},
    {26, "SXGA 1280x1024 85Hz", 1728, 1280, 64, 160, 0, 91.146, 1072, 1024, 1, 3, 0, 1, 85.024, 157.5, 1, 0, 2, 2, 0x25, 0x8199, 0x000000, 0, 0},
    {27, "WXGA 1360x768 60Hz", 1792, 1360, 64, 112, 0, 47.712, 795, 768, 3, 6, 0, 1, 60.015, 85.5, 1, 0, 2, 2, 0x27, 0x0000, 0x000000, 0, 0},
    {28, "SXGA+ 1400x1050 60Hz (RB)", 1560, 1400, 48, 32, 0, 64.744, 1080, 1050, 3, 4, 1, 1, 59.948, 101, 1, 0, 2, 2, 0x29, 0x0000, 0x0C2021, 0, 1},
    {29, "SXGA+ 1400x1050 60Hz", 1864, 1400, 88, 144, 1, 65.317, 1089, 1050, 3, 4, 0, 1, 59.978, 121.75, 1, 0, 2, 2, 0x2A, 0x9040, 0x0C2028, 0, 0},
    {30, "SXGA+ 1400x1050 75Hz", 1896, 1400, 104, 144, 1, 82.278, 1099, 1050, 3, 4, 0, 1, 74.867, 156, 1, 0, 2, 2, 0x2B, 0x904F, 0x0C2044, 0, 0},
    {31, "SXGA+ 1400x1050 85Hz", 1912, 1400, 104, 152, 1, 93.881, 1105, 1050, 3, 4, 0, 1, 84.96, 179.5, 1, 0, 2, 2, 0x2C, 0x9059, 0x0C2062, 0, 0},
    {32, "WXGA+ 1440x900 60Hz (RB)", 1600, 1440, 48, 32, 0, 55.469, 926, 900, 3, 6, 1, 1, 59.901, 88.75, 1, 0, 2, 2, 0x2E, 0x0000, 0xC11821, 0, 1},
    {33, "WXGA+ 1440x900 60Hz", 1904, 1440, 80, 152, 1, 55.935, 934, 900, 3, 6, 0, 1, 59.887, 106.5, 1, 0, 2, 2, 0x2F, 0x9500, 0xC11828, 0, 0},
    {34, "WXGA+ 1440x900 75Hz", 1936, 1440, 96, 152, 1, 70.635, 942, 900, 3, 6, 0, 1, 74.867, 136.75, 1, 0, 2, 2, 0x30, 0x950F, 0xC11844, 0, 0},
    {35, "WXGA+ 1440x900 85Hz", 1952, 1440, 104, 152, 1, 80.43, 948, 900, 3, 6, 0, 1, 84.96, 157, 1, 0, 2, 2, 0x31, 0x9519, 0xC11868, 0, 0},
    {36, "UXGA 1600x1200 60Hz", 2160, 1600, 64, 192, 0, 75, 1250, 1200, 1, 3, 0, 1, 60, 162, 1, 0, 2, 2, 0x33, 0xA940, 0x000000, 0, 0},
    {37, "UXGA 1600x1200 65Hz", 2160, 1600, 64, 192, 0, 81.25, 1250, 1200, 1, 3, 0, 1, 65, 175.5, 1, 0, 2, 2, 0x34, 0xA945, 0x000000, 0, 0},
    {38, "UXGA 1600x1200 70Hz", 2160, 1600, 64, 192, 0, 87.5, 1250, 1200, 1, 3, 0, 1, 70, 189, 1, 0, 2, 2, 0x35, 0xA94A, 0x000000, 0, 0},
    {39, "UXGA 1600x1200 75Hz", 2160, 1600, 64, 192, 0, 93.75, 1250, 1200, 1, 3, 0, 1, 75, 202.5, 1, 0, 2, 2, 0x36, 0xA94F, 0x000000, 0, 0},
    {40, "UXGA 1600x1200 85Hz", 2160, 1600, 64, 192, 0, 106.25, 1250, 1200, 1, 3, 0, 1, 85, 229.5, 1, 0, 2, 2, 0x37, 0xA959, 0x000000, 0, 0},
    {41, "WSXGA 1680x1050 60Hz (RB)", 1840, 1680, 48, 32, 0, 64.674, 1080, 1050, 3, 6, 1, 1, 59.883, 119, 1, 0, 2, 2, 0x39, 0x0000, 0x0C2821, 0, 1},
    {42, "WSXGA 1680x1050 60Hz", 2240, 1680, 104, 176, 1, 65.29, 1089, 1050, 3, 6, 0, 1, 59.954, 146.25, 1, 0, 2, 2, 0x3A, 0xB300, 0x0C2828, 0, 0},
    {43, "WSXGA 1680x1050 75Hz", 2272, 1680, 120, 176, 1, 82.306, 1099, 1050, 3, 6, 0, 1, 74.892, 187, 1, 0, 2, 2, 0x3B, 0xB30F, 0x0C2844, 0, 0},
    {44, "WSXGA 1680x1050 85Hz", 2288, 1680, 128, 176, 1, 93.859, 1105, 1050, 3, 6, 0, 1, 84.941, 214.75, 1, 0, 2, 2, 0x3C, 0xB319, 0x0C2868, 0, 0},
    {45, "WUXGA 1920x1200 60Hz (RB)", 2080, 1920, 48, 32, 0, 74.038, 1235, 1200, 3, 6, 1, 1, 59.95, 154, 1, 0, 2, 2, 0x44, 0x0000, 0x572821, 0, 1},
    {46, "WUXGA 1920x1200 60Hz", 2592, 1920, 136, 200, 1, 74.556, 1245, 1200, 3, 6, 0, 1, 59.885, 193.25, 1, 0, 2, 2, 0x45, 0xD100, 0x572828, 0, 0},
    {47, "WUXGA 1920x1200 75Hz", 2608, 1920, 136, 208, 1, 94.038, 1255, 1200, 3, 6, 0, 1, 74.93, 245.25, 1, 0, 2, 2, 0x46, 0xD10F, 0x572844, 0, 0},
    {48, "WUXGA 1920x1200 85Hz", 2624, 1920, 144, 208, 1, 107.184, 1262, 1200, 3, 6, 0, 1, 84.932, 281.25, 1, 0, 2, 2, 0x47, 0xD119, 0x572862, 0, 0},
    {49, "HDMI 720x480i 60Hz", 858, 720, 19, 62, 1, 15.734, 262, 240, 4, 3, 1, 3, 59.94, 13.5, 2, 1, 1, 1, 0x00, 0x0000, 0x000000, 6, 0},
    {50, "HDMI 720x480p 60Hz", 858, 720, 16, 62, 1, 31.469, 525, 480, 9, 6, 1, 1, 59.94, 27, 1, 1, 1, 1, 0x00, 0x0000, 0x000000, 2, 0},
    {51, "HDMI 720x576i 50Hz", 864, 720, 12, 63, 1, 15.625, 312, 288, 2, 3, 1, 2, 50, 13.5, 2, 1, 1, 1, 0x00, 0x0000, 0x000000, 21, 0},
    {52, "HDMI 720x576p 50Hz", 864, 720, 12, 64, 1, 31.25, 625, 576, 5, 5, 1, 1, 50, 27, 1, 1, 1, 1, 0x00, 0x0000, 0x000000, 17, 0},
    {53, "HDMI 1280x720 24Hz", 3300, 1280, 1760, 40, 0, 18, 750, 720, 5, 5, 0, 1, 24, 59.4, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 60, 0},
    {54, "HDMI 1280x720 25Hz", 3960, 1280, 2420, 40, 0, 18.75, 750, 720, 5, 5, 0, 1, 25, 74.25, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 61, 0},
    {55, "HDMI 1280x720 30Hz", 3300, 1280, 1760, 40, 0, 22.5, 750, 720, 5, 5, 0, 1, 30, 74.25, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 62, 0},
    {56, "HDMI 1280x720 50Hz", 1980, 1280, 440, 40, 0, 37.5, 750, 720, 5, 5, 0, 1, 50, 74.25, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 19, 0},
    {57, "HDMI 1280x720 60Hz", 1650, 1280, 110, 40, 0, 45, 750, 720, 5, 5, 0, 1, 60, 74.25, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 4, 0},
    {58, "HDMI 1920x1080p 24Hz", 2750, 1920, 638, 44, 0, 27, 1125, 1080, 4, 5, 0, 1, 24, 74.25, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 32, 0},
    {59, "HDMI 1920x1080p 25Hz", 2640, 1920, 528, 44, 0, 28.125, 1125, 1080, 4, 5, 0, 1, 25, 74.25, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 33, 0},
    {60, "HDMI 1920x1080p 30Hz", 2200, 1920, 88, 44, 0, 33.75, 1125, 1080, 4, 5, 0, 1, 30, 74.25, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 34, 0},
    {61, "HDMI 1920x1080p 50Hz", 2640, 1920, 528, 44, 0, 56.25, 1125, 1080, 4, 5, 0, 1, 50, 148.5, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 31, 0},
    {62, "HDMI 1920x1080p 60Hz", 2200, 1920, 88, 44, 0, 67.5, 1125, 1080, 4, 5, 0, 1, 60, 148.5, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 16, 0},
    {63, "HDMI 1920x1080i 50Hz", 2640, 1920, 528, 44, 0, 28.125, 562, 540, 2, 5, 0, 2, 50, 74.25, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 20, 0},
    {64, "HDMI 1920x1080i 60Hz", 2200, 1920, 88, 44, 0, 33.75, 562, 540, 2, 5, 0, 2, 60, 74.25, 1, 1, 2, 1, 0x00, 0x0000, 0x000000, 5, 0},
};
// clang-format on

VLK4VesaFormat Format(uint32_t value)
{
    // The cast also lets the tests pass numbers that no row has, such as 65 or 99.
    return static_cast<VLK4VesaFormat>(value);
}
} // namespace

TEST(VLK4VesaConfigurationTest, EveryRowOfBothTablesAsPublished)
{
    // A row missing from the expected list would otherwise shorten the loop without a failure. The
    // assertion stops the test before that can pass unnoticed.
    ASSERT_EQ(std::size(cTimings), 65u);
    for (const Timing& t : cTimings)
    {
        const VLK4VesaFormat f = Format(t.format);
        // Adds the row's label to any failure below, since the messages would otherwise show only
        // the values.
        SCOPED_TRACE(t.label);
        EXPECT_EQ(std::string(VLK4VesaConfiguration::GetLabelString(f)), t.label);
        EXPECT_EQ(VLK4VesaConfiguration::GetHTotalPixels(f), t.hTotal);
        EXPECT_EQ(VLK4VesaConfiguration::GetHActivePixels(f), t.hActive);
        EXPECT_EQ(VLK4VesaConfiguration::GetHFrontPorchPixels(f), t.hFront);
        EXPECT_EQ(VLK4VesaConfiguration::GetHSyncPixels(f), t.hSync);
        EXPECT_EQ(VLK4VesaConfiguration::GetHSyncPolarity(f), t.hPolarity);
        // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, far below the
        // three decimals in the table. A frequency worked out from other columns would usually
        // miss it.
        EXPECT_DOUBLE_EQ(VLK4VesaConfiguration::GetHFrequency(f), t.hKHz);
        // False asks for the first field, whose count is the one stored in the row. True asks for
        // the second field, which has one line more in an interlaced row: 563 against 562 in row
        // 64.
        EXPECT_EQ(VLK4VesaConfiguration::GetVTotalLines(f, false), t.vTotal);
        EXPECT_EQ(VLK4VesaConfiguration::GetVActiveLines(f, false), t.vActive);
        EXPECT_EQ(VLK4VesaConfiguration::GetVFrontPorchLines(f, false), t.vFront);
        EXPECT_EQ(VLK4VesaConfiguration::GetVSyncLines(f, false), t.vSync);
        EXPECT_EQ(VLK4VesaConfiguration::GetVSyncPolarity(f), t.vPolarity);
        EXPECT_EQ(VLK4VesaConfiguration::GetVideoScan(f), t.scan);
        EXPECT_DOUBLE_EQ(VLK4VesaConfiguration::GetVFrequency(f), t.vHz);
        EXPECT_DOUBLE_EQ(VLK4VesaConfiguration::GetPixelFrequency(f), t.pixelMHz);
        EXPECT_EQ(VLK4VesaConfiguration::GetClocksPerPixel(f), t.clocks);
        EXPECT_EQ(VLK4VesaConfiguration::GetProtocol(f), t.protocol);
        // The expected table has no column for this ratio because it is 1.0 in all 65 rows, the
        // 720-pixel ones included.
        EXPECT_DOUBLE_EQ(VLK4VesaConfiguration::GetPixelAspectRatio(f), 1.0);
        EXPECT_EQ(VLK4VesaConfiguration::GetColorimetry(f), t.colorimetry);
        EXPECT_EQ(VLK4VesaConfiguration::GetRGBQuantization(f), t.quantization);
        EXPECT_EQ(VLK4VesaConfiguration::GetDMTCode(f), t.dmt);
        EXPECT_EQ(VLK4VesaConfiguration::GetSTDCode(f), t.std);
        EXPECT_EQ(VLK4VesaConfiguration::GetCVTCode(f), t.cvt);
        EXPECT_EQ(VLK4VesaConfiguration::GetVICCode(f), t.vic);
        // The table keeps this flag as 0 or 1 and the function answers a bool, so the number is
        // turned into a bool before comparing.
        EXPECT_EQ(VLK4VesaConfiguration::UsesReducedBlanking(f), t.rb != 0);

        // An object made from the row holds the same fields.
        VLK4VesaConfiguration object(f);
        // These variables are reused for one getter after another, so each result has to be
        // checked before the next call overwrites it.
        VLK4VesaFormat format = VLK4_VesaFormat_Unknown;
        uint32_t count = 0;
        double value = 0;
        EXPECT_EQ(object.GetVesaFormat(format), EKV_STATUS_SUCCESS);
        EXPECT_EQ(format, t.format);
        object.GetHTotalPixels(count);
        EXPECT_EQ(count, t.hTotal);
        object.GetHActivePixels(count);
        EXPECT_EQ(count, t.hActive);
        object.GetVTotalLines(count, false);
        EXPECT_EQ(count, t.vTotal);
        object.GetVActiveLines(count, false);
        EXPECT_EQ(count, t.vActive);
        object.GetVFrequency(value);
        EXPECT_DOUBLE_EQ(value, t.vHz);
        object.GetPixelFrequency(value);
        EXPECT_DOUBLE_EQ(value, t.pixelMHz);
    }
}

TEST(VLK4VesaConfigurationTest, FormatPastTheTableReadsTheUnknownRow)
{
    // Row 62 is read first to show that a format within the table still gives its own rate and
    // does not take the fallback.
    EXPECT_DOUBLE_EQ(VLK4VesaConfiguration::GetVFrequency(Format(62)), 60.0);
    // 65 is the first number past the end and 0xFFFFFFFF the largest. The range check has to be
    // unsigned: read as a signed number, the largest value would be -1 and count as below 65.
    for (uint32_t format : {65u, 66u, 1000u, 0xFFFFFFFFu})
    {
        EXPECT_DOUBLE_EQ(VLK4VesaConfiguration::GetVFrequency(Format(format)), 0.0) << format;
        EXPECT_EQ(VLK4VesaConfiguration::GetHTotalPixels(Format(format)), 0u) << format;
        EXPECT_EQ(std::string(VLK4VesaConfiguration::GetLabelString(Format(format))), "Unknown") << format;
        // Row 0 holds 8 here and 2 for the protocol. Getting these instead of zero shows that the
        // fallback reads the Unknown row and does not simply answer zero.
        EXPECT_EQ(VLK4VesaConfiguration::GetColorimetry(Format(format)), 8u) << format;
        EXPECT_EQ(VLK4VesaConfiguration::GetProtocol(Format(format)), 2u) << format;
    }
}

TEST(VLK4VesaConfigurationTest, DerivedTableValues)
{
    struct Row
    {
        uint32_t format;
        // Field 1 is the stored count and field 2 has one line more when the row is interlaced.
        // Row 49 gives 262 and 263, together 525 lines; a progressive row repeats the same count
        // for both fields, and for the frame.
        uint32_t frameTotal, frameActive, field1Total, field2Total, frameBlanking;
        // The extra line of the second field falls into its blanking, and there into the back
        // porch. Row 49 has 262 - 240 = 22 blanking lines, of which 22 - 4 - 3 = 15 are back
        // porch; the second field has 23 and 16.
        uint32_t field1BackPorch, field2BackPorch, field1Blanking, field2Blanking;
        // The clock counts are pixels times clocks per pixel, so row 51's back porch of 69 pixels
        // takes 138 clocks. The last three are the frequencies rounded to whole numbers with
        // halves going up: 13.5 becomes 14, 67.5 becomes 68 and 148.5 becomes 149, while 74.25
        // becomes 74.
        uint32_t hBackPorch, hBackPorchClocks, hTotalClocks, qH, qV, qPixel;
    };
    // Worked out from the published rows: interlaced rows 49 (262 lines a field), 51 (312) and 64 (562).
    const Row rows[] = {
        {1, 525, 480, 525, 525, 45, 33, 33, 45, 45, 48, 48, 800, 31, 60, 25},
        {49, 525, 480, 262, 263, 45, 15, 16, 22, 23, 57, 114, 1716, 16, 60, 14},
        {51, 625, 576, 312, 313, 49, 19, 20, 24, 25, 69, 138, 1728, 16, 50, 14},
        {53, 750, 720, 750, 750, 30, 20, 20, 30, 30, 220, 220, 3300, 18, 24, 59},
        {62, 1125, 1080, 1125, 1125, 45, 36, 36, 45, 45, 148, 148, 2200, 68, 60, 149},
        {64, 1125, 1080, 562, 563, 45, 15, 16, 22, 23, 148, 148, 2200, 34, 60, 74},
    };
    for (const Row& r : rows)
    {
        const VLK4VesaFormat f = Format(r.format);
        SCOPED_TRACE(r.format);
        EXPECT_EQ(VLK4VesaConfiguration::GetFrameTotalLines(f), r.frameTotal);
        // Both fields show the same number of active lines, so the frame has twice the stored
        // count: 2 * 240 = 480. The total cannot be doubled the same way, because 2 * 262 would
        // lose the odd line of 525.
        EXPECT_EQ(VLK4VesaConfiguration::GetFrameActiveLines(f), r.frameActive);
        EXPECT_EQ(VLK4VesaConfiguration::GetVTotalLines(f, false), r.field1Total);
        EXPECT_EQ(VLK4VesaConfiguration::GetVTotalLines(f, true), r.field2Total);
        // Frame blanking covers both fields: in row 49, 525 - 480 = 45, which is also 22 + 23.
        EXPECT_EQ(VLK4VesaConfiguration::GetFrameBlankingLines(f), r.frameBlanking);
        EXPECT_EQ(VLK4VesaConfiguration::GetVBackPorchLines(f, false), r.field1BackPorch);
        EXPECT_EQ(VLK4VesaConfiguration::GetVBackPorchLines(f, true), r.field2BackPorch);
        EXPECT_EQ(VLK4VesaConfiguration::GetVBlankingLines(f, false), r.field1Blanking);
        EXPECT_EQ(VLK4VesaConfiguration::GetVBlankingLines(f, true), r.field2Blanking);
        EXPECT_EQ(VLK4VesaConfiguration::GetHBackPorchPixels(f), r.hBackPorch);
        EXPECT_EQ(VLK4VesaConfiguration::GetHBackPorchClocks(f), r.hBackPorchClocks);
        EXPECT_EQ(VLK4VesaConfiguration::GetHTotalClocks(f), r.hTotalClocks);
        EXPECT_EQ(VLK4VesaConfiguration::GetQuantizedHFrequency(f), r.qH);
        EXPECT_EQ(VLK4VesaConfiguration::GetQuantizedVFrequency(f), r.qV);
        EXPECT_EQ(VLK4VesaConfiguration::GetQuantizedPixelFrequency(f), r.qPixel);

        // The object form answers the same.
        VLK4VesaConfiguration object(f);
        // These getters have the same names as the static ones but take the result by reference
        // and return a status. For an unedited row the status is success.
        uint32_t value = 0;
        EXPECT_EQ(object.GetFrameTotalLines(value), EKV_STATUS_SUCCESS);
        EXPECT_EQ(value, r.frameTotal);
        EXPECT_EQ(object.GetFrameActiveLines(value), EKV_STATUS_SUCCESS);
        EXPECT_EQ(value, r.frameActive);
        EXPECT_EQ(object.GetVTotalLines(value, true), EKV_STATUS_SUCCESS);
        EXPECT_EQ(value, r.field2Total);
        EXPECT_EQ(object.GetFrameBlankingLines(value), EKV_STATUS_SUCCESS);
        EXPECT_EQ(value, r.frameBlanking);
        EXPECT_EQ(object.GetVBackPorchLines(value, true), EKV_STATUS_SUCCESS);
        EXPECT_EQ(value, r.field2BackPorch);
        EXPECT_EQ(object.GetHBackPorchPixels(value), EKV_STATUS_SUCCESS);
        EXPECT_EQ(value, r.hBackPorch);
        EXPECT_EQ(object.GetHBackPorchClocks(value), EKV_STATUS_SUCCESS);
        EXPECT_EQ(value, r.hBackPorchClocks);
        EXPECT_EQ(object.GetQuantizedPixelFrequency(value), EKV_STATUS_SUCCESS);
        EXPECT_EQ(value, r.qPixel);
    }
}

// The fields are unsigned, so a plain subtraction that goes below zero would wrap to a huge count.
// The getters must notice this, write zero and return a failure. The setters let the contradiction
// in, so a caller that edits fields has to check the status of the derived getters.
TEST(VLK4VesaConfigurationTest, NegativeRemaindersGiveZeroAndFailure)
{
    VLK4VesaConfiguration object(Format(53));
    // 99 is a marker that no expected result equals, so a zero afterwards must have been written
    // by the failing call.
    uint32_t value = 99;
    // 3300 - 1280 - 1760 - 262 leaves -2.
    object.SetHSyncPixels(262);
    EXPECT_EQ(object.GetHBackPorchPixels(value), EKV_STATUS_FAILED);
    EXPECT_EQ(value, 0u);
    value = 99;
    // The clock count rests on the same remainder as the pixel count, so it has to fail with it
    // and not scale a wrapped number.
    EXPECT_EQ(object.GetHBackPorchClocks(value), EKV_STATUS_FAILED);
    EXPECT_EQ(value, 0u);
    // Now the active part alone is too wide for the line: 1000 - 1280 leaves -280.
    object.SetHTotalPixels(1000);
    EXPECT_EQ(object.GetHBlankingPixels(value), EKV_STATUS_FAILED);
    EXPECT_EQ(value, 0u);
    // One active line more than the 750 in total is enough: blanking would be -1, and the back
    // porch, after a front porch and sync of 5 each, would be -11. The frame count fails too,
    // since this row is progressive and its frame is its single field.
    object.SetVActiveLines(751);
    EXPECT_EQ(object.GetVBlankingLines(value, false), EKV_STATUS_FAILED);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(object.GetVBackPorchLines(value, false), EKV_STATUS_FAILED);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(object.GetFrameBlankingLines(value), EKV_STATUS_FAILED);
}

// Feeds each row's own figures back into the search and expects the same row, apart from five
// whose earlier twin answers first.
TEST(VLK4VesaConfigurationTest, BestMatchOfEveryRowsOwnRaster)
{
    // A reduced-blanking row and its twin share raster and rounded rate: the first of the two wins.
    auto expected = [](uint32_t format) -> uint32_t
    {
        // Rows 15 and 16 are both 1280x768, and their 59.995 Hz and 59.87 Hz both round to 60.
        // Their line totals differ, 790 against 798, yet do not separate them, so the search
        // cannot find the second twin and the order of the rows decides the answer. Moving a
        // pair's rows around would change these results.
        switch (format)
        {
        case 16:
            return 15;
        case 29:
            return 28;
        case 33:
            return 32;
        case 42:
            return 41;
        case 46:
            return 45;
        default:
            return format;
        }
    };
    // The loop starts at 1 because row 0 is also the answer for no match, so finding it would
    // prove nothing.
    for (uint32_t format = 1; format <= 64; ++format)
    {
        VLK4VesaConfiguration object(Format(format));
        // No row has the number 99, so a search that leaves its output unwritten shows up as a
        // mismatch.
        VLK4VesaFormat match = Format(99);
        EXPECT_EQ(object.GetBestMatchingVesaFormat(match), EKV_STATUS_SUCCESS);
        EXPECT_EQ(match, expected(format)) << format;
    }
    VLK4VesaConfiguration object(Format(46));
    // No row is 1921 pixels wide. Finding nothing still returns success and reports the Unknown
    // format, so callers must look at the format and not only at the status.
    object.SetHActivePixels(1921);
    VLK4VesaFormat match = Format(99);
    EXPECT_EQ(object.GetBestMatchingVesaFormat(match), EKV_STATUS_SUCCESS);
    EXPECT_EQ(match, VLK4_VesaFormat_Unknown);
    // A measured rate that rounds to the row's matches; one that rounds elsewhere does not.
    VLK4VesaConfiguration measured(Format(62));
    // 59.6 rounds to 60 and finds row 62. 59.4 rounds to 59, and no 1920x1080 row has that rate,
    // so the result is Unknown although the distance to 60 is only 0.6.
    measured.SetVFrequency(59.6);
    EXPECT_EQ(measured.GetBestMatchingVesaFormat(match), EKV_STATUS_SUCCESS);
    EXPECT_EQ(match, 62u);
    measured.SetVFrequency(59.4);
    EXPECT_EQ(measured.GetBestMatchingVesaFormat(match), EKV_STATUS_SUCCESS);
    EXPECT_EQ(match, 0u);
}

// The objects treat a format past the table differently from the static functions: they refuse it
// with an out-of-range status and do not fall back to row 0.
TEST(VLK4VesaConfigurationTest, FormatPastTheTableChangesNothing)
{
    VLK4VesaConfiguration object(Format(57));
    // Row 57 is 1280 wide, so this width belongs to no table row. If a refused call reloaded row
    // 57 or fell back to row 0, the comparison with the saved copy would notice.
    object.SetHActivePixels(1234);
    const VLK4VesaConfiguration before = object;
    EXPECT_EQ(object.SetDefaultVesaFormat(Format(65)), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_TRUE(object == before);
    EXPECT_EQ(object.SetVesaFormat(Format(65)), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_TRUE(object == before);
    VLK4VesaFormat format = VLK4_VesaFormat_Unknown;
    object.GetVesaFormat(format);
    EXPECT_EQ(format, 57u);
    // SetVesaFormat stores the number alone.
    EXPECT_EQ(object.SetVesaFormat(Format(62)), EKV_STATUS_SUCCESS);
    uint32_t width = 0;
    object.GetHActivePixels(width);
    // Row 62 is 1920 pixels wide, but the edited 1234 survives. After SetVesaFormat the number and
    // the timing fields can therefore disagree, and the number alone does not say what the object
    // holds.
    EXPECT_EQ(width, 1234u);
    object.GetVesaFormat(format);
    EXPECT_EQ(format, 62u);
}

TEST(VLK4VesaConfigurationTest, EqualityComparesFrequenciesRounded)
{
    VLK4VesaConfiguration a(Format(62));
    VLK4VesaConfiguration b(Format(62));
    EXPECT_TRUE(a == b);
    // Equality compares rounded numbers and not the distance between them. 60.4 and 60 both round
    // to 60 and are equal; 60.5 rounds up to 61 and is not, though it is only 0.1 further on. A
    // small measuring error near a half can thus make two objects differ.
    b.SetVFrequency(60.4);
    EXPECT_TRUE(a == b);
    b.SetVFrequency(60.5);
    EXPECT_TRUE(a != b);
    VLK4VesaConfiguration c(Format(62));
    // Colorimetry takes part in the comparison too, so two objects with identical timing can still
    // be unequal.
    c.SetColorimetry(VLK4_VesaColorimetry_SMPTE170M);
    EXPECT_TRUE(a != c);
    // A default object has to match one built from row 0, including that row's nonzero fields such
    // as colorimetry 8, so clearing the members to zero would not be enough.
    VLK4VesaConfiguration d;
    EXPECT_TRUE(d == VLK4VesaConfiguration(Format(0)));
}
