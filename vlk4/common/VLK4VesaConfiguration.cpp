/*
 * Holds the known display timings in two constant tables and serves them in two ways. An object
 * copies one table row into its own fields, lets the caller overwrite them one at a time, and
 * derives clocks, back porches, blanking and frame counts from whatever the fields hold at the
 * time of the call. The static functions work on the table rows alone and never see an object's
 * changes. Both tables are indexed by the format number, so their row order has to stay the same.
 * Fallible calls return a status that is positive on success.
 */
#include "vlk4/common/VLK4VesaConfiguration.h"

#include <cstddef>
#include <iterator>

namespace
{

// One timing as plain numbers. The enum columns are kept as uint32_t and cast to their enum types
// when read, so a number in the table has to match the enumerator's value.
struct FormatRow
{
    // Repeats the row's own index. It is there for the compile-time check below, and no getter
    // reads it.
    uint32_t format;
    uint32_t hTotal;
    uint32_t hActive;
    uint32_t hFrontPorch;
    uint32_t hSync;
    uint32_t hPolarity;
    // Stored rather than computed, though it follows from the other columns: row 57 has 74.25 MHz
    // / 1650 pixels = 45 kHz, and 45 kHz / 750 lines = 60 Hz. Change these columns together.
    double hFrequency;
    // Lines of field 1 for an interlaced row, of the whole frame otherwise. The extra line of
    // field 2 is added by the getters and is not stored.
    uint32_t vTotal;
    uint32_t vActive;
    uint32_t vFrontPorch;
    uint32_t vSync;
    uint32_t vPolarity;
    uint32_t scan;
    // The field rate for interlaced rows: row 64 has 33.75 kHz / 562.5 lines = 60 Hz, which is 30
    // full frames a second.
    double vFrequency;
    // Counts pixels and not clocks. Row 49 has 858 pixels x 15.734 kHz, about 13.5 MHz, although
    // each of its pixels takes two clocks.
    double pixelFrequency;
    uint32_t clocksPerPixel;
    uint32_t protocol;
    double pixelAspectRatio;
    uint32_t colorimetry;
    uint32_t quantization;
};

// The codes by which other standards know the same timing. A code of 0 means that the table lists
// none. The row has no index column, so nothing checks its order against the timing table.
struct IDRow
{
    uint8_t dmt;
    uint16_t std;
    uint32_t cvt;
    uint8_t vic;
    bool reducedBlanking;
    const char* label;
};

// One row per format, the row's index as its id. Columns: format; horizontal total, active, front porch,
// sync pixels, sync polarity (0 positive, 1 negative), frequency in kHz; vertical total, active, front
// porch, sync lines (per field), sync polarity; scan; vertical frequency in Hz; pixel frequency in MHz;
// clocks per pixel; protocol; pixel aspect ratio; colorimetry; RGB quantisation. The 1080i rows carry the
// 562 lines of the first field; the second has 563.
constexpr FormatRow cFormatData[] = {
    {0, 0, 0, 0, 0, 1, 0.0, 0, 0, 0, 0, 1, 1, 0.0, 0.0, 1, 2, 1.0, 8, 3},
    {1, 800, 640, 16, 96, 1, 31.469, 525, 480, 10, 2, 1, 1, 59.94, 25.18, 1, 0, 1.0, 2, 2},
    {2, 832, 640, 24, 40, 1, 37.861, 520, 480, 9, 3, 1, 1, 72.809, 31.5, 1, 0, 1.0, 2, 2},
    {3, 840, 640, 16, 64, 1, 37.5, 500, 480, 1, 3, 1, 1, 75.0, 31.5, 1, 0, 1.0, 2, 2},
    {4, 832, 640, 56, 56, 1, 43.269, 509, 480, 1, 3, 1, 1, 85.008, 36.0, 1, 0, 1.0, 2, 2},
    {5, 1024, 800, 24, 72, 0, 35.156, 625, 600, 1, 2, 0, 1, 56.25, 36.0, 1, 0, 1.0, 2, 2},
    {6, 1056, 800, 40, 128, 0, 37.879, 628, 600, 1, 4, 0, 1, 60.317, 40.0, 1, 0, 1.0, 2, 2},
    {7, 1040, 800, 56, 120, 0, 48.077, 666, 600, 37, 6, 0, 1, 72.188, 50.0, 1, 0, 1.0, 2, 2},
    {8, 1056, 800, 16, 80, 0, 46.875, 625, 600, 1, 3, 0, 1, 75.0, 49.5, 1, 0, 1.0, 2, 2},
    {9, 1048, 800, 32, 64, 0, 53.674, 631, 600, 1, 3, 0, 1, 85.061, 56.25, 1, 0, 1.0, 2, 2},
    {10, 1344, 1024, 24, 136, 1, 48.363, 806, 768, 3, 6, 1, 1, 60.004, 65.0, 1, 0, 1.0, 2, 2},
    {11, 1328, 1024, 24, 136, 1, 56.476, 806, 768, 3, 6, 1, 1, 70.069, 75.0, 1, 0, 1.0, 2, 2},
    {12, 1312, 1024, 16, 96, 0, 60.023, 800, 768, 1, 3, 0, 1, 75.029, 78.75, 1, 0, 1.0, 2, 2},
    {13, 1376, 1024, 48, 96, 0, 68.677, 808, 768, 1, 3, 0, 1, 84.997, 94.5, 1, 0, 1.0, 2, 2},
    {14, 1600, 1152, 64, 128, 0, 67.5, 900, 864, 1, 3, 0, 1, 75.0, 108.0, 1, 0, 1.0, 2, 2},
    {15, 1440, 1280, 48, 32, 0, 47.396, 790, 768, 3, 7, 1, 1, 59.995, 68.25, 1, 0, 1.0, 2, 2},
    {16, 1664, 1280, 64, 128, 1, 47.776, 798, 768, 3, 7, 0, 1, 59.87, 79.5, 1, 0, 1.0, 2, 2},
    {17, 1696, 1280, 80, 128, 1, 60.289, 805, 768, 3, 7, 0, 1, 74.893, 102.25, 1, 0, 1.0, 2, 2},
    {18, 1712, 1280, 80, 136, 1, 68.633, 809, 768, 3, 7, 0, 1, 84.837, 117.5, 1, 0, 1.0, 2, 2},
    {19, 1680, 1280, 72, 128, 1, 49.702, 831, 800, 3, 6, 0, 1, 59.81, 83.5, 1, 0, 1.0, 2, 2},
    {20, 1696, 1280, 80, 128, 1, 62.795, 838, 800, 3, 6, 0, 1, 74.934, 106.5, 1, 0, 1.0, 2, 2},
    {21, 1712, 1280, 80, 136, 1, 71.554, 843, 800, 3, 6, 0, 1, 84.88, 122.5, 1, 0, 1.0, 2, 2},
    {22, 1800, 1280, 96, 112, 0, 60.0, 1000, 960, 1, 3, 0, 1, 60.0, 108.0, 1, 0, 1.0, 2, 2},
    {23, 1728, 1280, 64, 160, 0, 85.938, 1011, 960, 1, 3, 0, 1, 85.002, 148.5, 1, 0, 1.0, 2, 2},
    {24, 1688, 1280, 48, 112, 0, 63.981, 1066, 1024, 1, 3, 0, 1, 60.02, 108.0, 1, 0, 1.0, 2, 2},
    {25, 1688, 1280, 16, 144, 0, 79.976, 1066, 1024, 1, 3, 0, 1, 75.025, 135.0, 1, 0, 1.0, 2, 2},
    {26, 1728, 1280, 64, 160, 0, 91.146, 1072, 1024, 1, 3, 0, 1, 85.024, 157.5, 1, 0, 1.0, 2, 2},
    {27, 1792, 1360, 64, 112, 0, 47.712, 795, 768, 3, 6, 0, 1, 60.015, 85.5, 1, 0, 1.0, 2, 2},
    {28, 1560, 1400, 48, 32, 0, 64.744, 1080, 1050, 3, 4, 1, 1, 59.948, 101.0, 1, 0, 1.0, 2, 2},
    {29, 1864, 1400, 88, 144, 1, 65.317, 1089, 1050, 3, 4, 0, 1, 59.978, 121.75, 1, 0, 1.0, 2, 2},
    {30, 1896, 1400, 104, 144, 1, 82.278, 1099, 1050, 3, 4, 0, 1, 74.867, 156.0, 1, 0, 1.0, 2, 2},
    {31, 1912, 1400, 104, 152, 1, 93.881, 1105, 1050, 3, 4, 0, 1, 84.96, 179.5, 1, 0, 1.0, 2, 2},
    {32, 1600, 1440, 48, 32, 0, 55.469, 926, 900, 3, 6, 1, 1, 59.901, 88.75, 1, 0, 1.0, 2, 2},
    {33, 1904, 1440, 80, 152, 1, 55.935, 934, 900, 3, 6, 0, 1, 59.887, 106.5, 1, 0, 1.0, 2, 2},
    {34, 1936, 1440, 96, 152, 1, 70.635, 942, 900, 3, 6, 0, 1, 74.867, 136.75, 1, 0, 1.0, 2, 2},
    {35, 1952, 1440, 104, 152, 1, 80.43, 948, 900, 3, 6, 0, 1, 84.96, 157.0, 1, 0, 1.0, 2, 2},
    {36, 2160, 1600, 64, 192, 0, 75.0, 1250, 1200, 1, 3, 0, 1, 60.0, 162.0, 1, 0, 1.0, 2, 2},
    {37, 2160, 1600, 64, 192, 0, 81.25, 1250, 1200, 1, 3, 0, 1, 65.0, 175.5, 1, 0, 1.0, 2, 2},
    {38, 2160, 1600, 64, 192, 0, 87.5, 1250, 1200, 1, 3, 0, 1, 70.0, 189.0, 1, 0, 1.0, 2, 2},
    {39, 2160, 1600, 64, 192, 0, 93.75, 1250, 1200, 1, 3, 0, 1, 75.0, 202.5, 1, 0, 1.0, 2, 2},
    {40, 2160, 1600, 64, 192, 0, 106.25, 1250, 1200, 1, 3, 0, 1, 85.0, 229.5, 1, 0, 1.0, 2, 2},
    {41, 1840, 1680, 48, 32, 0, 64.674, 1080, 1050, 3, 6, 1, 1, 59.883, 119.0, 1, 0, 1.0, 2, 2},
    {42, 2240, 1680, 104, 176, 1, 65.29, 1089, 1050, 3, 6, 0, 1, 59.954, 146.25, 1, 0, 1.0, 2, 2},
    {43, 2272, 1680, 120, 176, 1, 82.306, 1099, 1050, 3, 6, 0, 1, 74.892, 187.0, 1, 0, 1.0, 2, 2},
    {44, 2288, 1680, 128, 176, 1, 93.859, 1105, 1050, 3, 6, 0, 1, 84.941, 214.75, 1, 0, 1.0, 2, 2},
    {45, 2080, 1920, 48, 32, 0, 74.038, 1235, 1200, 3, 6, 1, 1, 59.95, 154.0, 1, 0, 1.0, 2, 2},
    {46, 2592, 1920, 136, 200, 1, 74.556, 1245, 1200, 3, 6, 0, 1, 59.885, 193.25, 1, 0, 1.0, 2, 2},
    {47, 2608, 1920, 136, 208, 1, 94.038, 1255, 1200, 3, 6, 0, 1, 74.93, 245.25, 1, 0, 1.0, 2, 2},
    {48, 2624, 1920, 144, 208, 1, 107.184, 1262, 1200, 3, 6, 0, 1, 84.932, 281.25, 1, 0, 1.0, 2, 2},
    {49, 858, 720, 19, 62, 1, 15.734, 262, 240, 4, 3, 1, 3, 59.94, 13.5, 2, 1, 1.0, 1, 1},
    {50, 858, 720, 16, 62, 1, 31.469, 525, 480, 9, 6, 1, 1, 59.94, 27.0, 1, 1, 1.0, 1, 1},
    {51, 864, 720, 12, 63, 1, 15.625, 312, 288, 2, 3, 1, 2, 50.0, 13.5, 2, 1, 1.0, 1, 1},
    {52, 864, 720, 12, 64, 1, 31.25, 625, 576, 5, 5, 1, 1, 50.0, 27.0, 1, 1, 1.0, 1, 1},
    {53, 3300, 1280, 1760, 40, 0, 18.0, 750, 720, 5, 5, 0, 1, 24.0, 59.4, 1, 1, 1.0, 2, 1},
    {54, 3960, 1280, 2420, 40, 0, 18.75, 750, 720, 5, 5, 0, 1, 25.0, 74.25, 1, 1, 1.0, 2, 1},
    {55, 3300, 1280, 1760, 40, 0, 22.5, 750, 720, 5, 5, 0, 1, 30.0, 74.25, 1, 1, 1.0, 2, 1},
    {56, 1980, 1280, 440, 40, 0, 37.5, 750, 720, 5, 5, 0, 1, 50.0, 74.25, 1, 1, 1.0, 2, 1},
    {57, 1650, 1280, 110, 40, 0, 45.0, 750, 720, 5, 5, 0, 1, 60.0, 74.25, 1, 1, 1.0, 2, 1},
    {58, 2750, 1920, 638, 44, 0, 27.0, 1125, 1080, 4, 5, 0, 1, 24.0, 74.25, 1, 1, 1.0, 2, 1},
    {59, 2640, 1920, 528, 44, 0, 28.125, 1125, 1080, 4, 5, 0, 1, 25.0, 74.25, 1, 1, 1.0, 2, 1},
    {60, 2200, 1920, 88, 44, 0, 33.75, 1125, 1080, 4, 5, 0, 1, 30.0, 74.25, 1, 1, 1.0, 2, 1},
    {61, 2640, 1920, 528, 44, 0, 56.25, 1125, 1080, 4, 5, 0, 1, 50.0, 148.5, 1, 1, 1.0, 2, 1},
    {62, 2200, 1920, 88, 44, 0, 67.5, 1125, 1080, 4, 5, 0, 1, 60.0, 148.5, 1, 1, 1.0, 2, 1},
    {63, 2640, 1920, 528, 44, 0, 28.125, 562, 540, 2, 5, 0, 2, 50.0, 74.25, 1, 1, 1.0, 2, 1},
    {64, 2200, 1920, 88, 44, 0, 33.75, 562, 540, 2, 5, 0, 2, 60.0, 74.25, 1, 1, 1.0, 2, 1},
};

// DMT code, EDID standard-timing code, CVT code, CEA-861 VIC, reduced blanking, label; rows as above.
constexpr IDRow cIDData[] = {
    {0x00, 0x0000, 0x000000, 0, false, "Unknown"},
    {0x04, 0x3140, 0x000000, 0, false, "VGA 640x480 60Hz"},
    {0x05, 0x314C, 0x000000, 0, false, "VGA 640x480 72Hz"},
    {0x06, 0x314F, 0x000000, 0, false, "VGA 640x480 75Hz"},
    {0x07, 0x3159, 0x000000, 0, false, "VGA 640x480 85Hz"},
    {0x08, 0x0000, 0x000000, 0, false, "SVGA 800x600 56Hz"},
    {0x09, 0x4540, 0x000000, 0, false, "SVGA 800x600 60Hz"},
    {0x0A, 0x454C, 0x000000, 0, false, "SVGA 800x600 72Hz"},
    {0x0B, 0x454F, 0x000000, 0, false, "SVGA 800x600 75Hz"},
    {0x0C, 0x4559, 0x000000, 0, false, "SVGA 800x600 85Hz"},
    {0x10, 0x6140, 0x000000, 0, false, "XGA 1024x768 60Hz"},
    {0x11, 0x614A, 0x000000, 0, false, "XGA 1024x768 70Hz"},
    {0x12, 0x614F, 0x000000, 0, false, "XGA 1024x768 75Hz"},
    {0x13, 0x6159, 0x000000, 0, false, "XGA 1024x768 85Hz"},
    {0x15, 0x714F, 0x000000, 0, false, "XGA+ 1152x864 75Hz"},
    {0x16, 0x0000, 0x7F1C21, 0, true, "WXGA 1280x768 60Hz (RB)"},
    {0x17, 0x0000, 0x7F1C28, 0, false, "WXGA 1280x768 60Hz"},
    {0x18, 0x0000, 0x7F1C44, 0, false, "WXGA 1280x768 75Hz"},
    {0x19, 0x0000, 0x7F1C62, 0, false, "WXGA 1280x768 85Hz"},
    {0x1C, 0x8100, 0x8F1828, 0, false, "WXGA 1280x800 60Hz"},
    {0x1D, 0x810F, 0x8F1844, 0, false, "WXGA 1280x800 75Hz"},
    {0x1E, 0x8119, 0x8F1862, 0, false, "WXGA 1280x800 85Hz"},
    {0x20, 0x8140, 0x000000, 0, false, "SXGA- 1280x960 60Hz"},
    {0x21, 0x8159, 0x000000, 0, false, "SXGA- 1280x960 85Hz"},
    {0x23, 0x8180, 0x000000, 0, false, "SXGA 1280x1024 60Hz"},
    {0x24, 0x818F, 0x000000, 0, false, "SXGA 1280x1024 75Hz"},
    {0x25, 0x8199, 0x000000, 0, false, "SXGA 1280x1024 85Hz"},
    {0x27, 0x0000, 0x000000, 0, false, "WXGA 1360x768 60Hz"},
    {0x29, 0x0000, 0x0C2021, 0, true, "SXGA+ 1400x1050 60Hz (RB)"},
    {0x2A, 0x9040, 0x0C2028, 0, false, "SXGA+ 1400x1050 60Hz"},
    {0x2B, 0x904F, 0x0C2044, 0, false, "SXGA+ 1400x1050 75Hz"},
    {0x2C, 0x9059, 0x0C2062, 0, false, "SXGA+ 1400x1050 85Hz"},
    {0x2E, 0x0000, 0xC11821, 0, true, "WXGA+ 1440x900 60Hz (RB)"},
    {0x2F, 0x9500, 0xC11828, 0, false, "WXGA+ 1440x900 60Hz"},
    {0x30, 0x950F, 0xC11844, 0, false, "WXGA+ 1440x900 75Hz"},
    {0x31, 0x9519, 0xC11868, 0, false, "WXGA+ 1440x900 85Hz"},
    {0x33, 0xA940, 0x000000, 0, false, "UXGA 1600x1200 60Hz"},
    {0x34, 0xA945, 0x000000, 0, false, "UXGA 1600x1200 65Hz"},
    {0x35, 0xA94A, 0x000000, 0, false, "UXGA 1600x1200 70Hz"},
    {0x36, 0xA94F, 0x000000, 0, false, "UXGA 1600x1200 75Hz"},
    {0x37, 0xA959, 0x000000, 0, false, "UXGA 1600x1200 85Hz"},
    {0x39, 0x0000, 0x0C2821, 0, true, "WSXGA 1680x1050 60Hz (RB)"},
    {0x3A, 0xB300, 0x0C2828, 0, false, "WSXGA 1680x1050 60Hz"},
    {0x3B, 0xB30F, 0x0C2844, 0, false, "WSXGA 1680x1050 75Hz"},
    {0x3C, 0xB319, 0x0C2868, 0, false, "WSXGA 1680x1050 85Hz"},
    {0x44, 0x0000, 0x572821, 0, true, "WUXGA 1920x1200 60Hz (RB)"},
    {0x45, 0xD100, 0x572828, 0, false, "WUXGA 1920x1200 60Hz"},
    {0x46, 0xD10F, 0x572844, 0, false, "WUXGA 1920x1200 75Hz"},
    {0x47, 0xD119, 0x572862, 0, false, "WUXGA 1920x1200 85Hz"},
    {0x00, 0x0000, 0x000000, 6, false, "HDMI 720x480i 60Hz"},
    {0x00, 0x0000, 0x000000, 2, false, "HDMI 720x480p 60Hz"},
    {0x00, 0x0000, 0x000000, 21, false, "HDMI 720x576i 50Hz"},
    {0x00, 0x0000, 0x000000, 17, false, "HDMI 720x576p 50Hz"},
    {0x00, 0x0000, 0x000000, 60, false, "HDMI 1280x720 24Hz"},
    {0x00, 0x0000, 0x000000, 61, false, "HDMI 1280x720 25Hz"},
    {0x00, 0x0000, 0x000000, 62, false, "HDMI 1280x720 30Hz"},
    {0x00, 0x0000, 0x000000, 19, false, "HDMI 1280x720 50Hz"},
    {0x00, 0x0000, 0x000000, 4, false, "HDMI 1280x720 60Hz"},
    {0x00, 0x0000, 0x000000, 32, false, "HDMI 1920x1080p 24Hz"},
    {0x00, 0x0000, 0x000000, 33, false, "HDMI 1920x1080p 25Hz"},
    {0x00, 0x0000, 0x000000, 34, false, "HDMI 1920x1080p 30Hz"},
    {0x00, 0x0000, 0x000000, 31, false, "HDMI 1920x1080p 50Hz"},
    {0x00, 0x0000, 0x000000, 16, false, "HDMI 1920x1080p 60Hz"},
    {0x00, 0x0000, 0x000000, 20, false, "HDMI 1920x1080i 50Hz"},
    {0x00, 0x0000, 0x000000, 5, false, "HDMI 1920x1080i 60Hz"},
};

// Both tables are indexed with a format checked only against cVLK4VesaFormatCount, so a table with
// fewer rows would be read past its end. A new format needs a row in each table and a higher
// count.
static_assert(std::size(cFormatData) == cVLK4VesaFormatCount && std::size(cIDData) == cVLK4VesaFormatCount);

// Runs at compile time and compares each row's first column with its position. A row inserted or
// moved without renumbering stops the build instead of shifting all later formats by one.
template <typename Row, size_t N> constexpr bool EveryRowCarriesItsIndex(const Row (&table)[N])
{
    for (size_t i = 0; i < N; ++i)
    {
        if (table[i].format != i)
        {
            return false;
        }
    }
    return true;
}
// Covers the timing table only. The order of cIDData has to be kept by hand, with its labels as
// the guide.
static_assert(EveryRowCarriesItsIndex(cFormatData));

// The lookup behind the static getters. They have no status to return, so a format past the table
// falls back to row 0, the unknown timing, instead of indexing out of bounds.
const FormatRow& Row(VLK4VesaFormat format)
{
    return cFormatData[format < cVLK4VesaFormatCount ? static_cast<uint32_t>(format) : 0u];
}

// The same fallback for the identification table: a format past the end gives zero codes and the
// label "Unknown".
const IDRow& ID(VLK4VesaFormat format)
{
    return cIDData[format < cVLK4VesaFormatCount ? static_cast<uint32_t>(format) : 0u];
}

// Takes the raw number so that both a table row's scan column and an object's mVideoScan can be
// passed. Either field order counts as interlaced; every other value is treated as progressive.
bool IsInterlacedScan(uint32_t scan)
{
    return scan == VLK4_VideoScan_Interlaced_UpperFirst || scan == VLK4_VideoScan_Interlaced_LowerFirst;
}

// Rounds to the nearest whole number by adding a half and cutting off the fraction: 59.94 becomes
// 60, 31.469 becomes 31 and 67.5 becomes 68. The value must not be negative and must fit 32 bits,
// because converting a double outside the target's range is undefined.
uint32_t Quantize(double value)
{
    return static_cast<uint32_t>(value + 0.5);
}

// A count that the others may exceed: 0 and -2 when they do.
EKVStatus Remainder(int64_t value, uint32_t& out)
{
    // Callers subtract in int64_t, so a shortfall arrives here as a negative number. In uint32_t
    // it would wrap to a huge count and pass unnoticed.
    if (value < 0)
    {
        out = 0;
        return EKV_STATUS_FAILED;
    }
    out = static_cast<uint32_t>(value);
    return EKV_STATUS_SUCCESS;
}

} // namespace

// Starts from row 0: zero sizes and frequencies, one clock per pixel and unknown colorimetry.
VLK4VesaConfiguration::VLK4VesaConfiguration() : VLK4VesaConfiguration(VLK4_VesaFormat_Unknown) {}

VLK4VesaConfiguration::VLK4VesaConfiguration(VLK4VesaFormat format)
{
    // Row 0 goes in first because the next call leaves the object untouched when the format is
    // past the table. Without this line the fields would then be uninitialised. A constructor
    // cannot report the failed status, so such an object simply stays at the unknown timing. Both
    // calls run this class's own version, even while a derived object is being built.
    SetDefaultVesaFormat(VLK4_VesaFormat_Unknown);
    SetDefaultVesaFormat(format);
}

// Replaces the whole timing, so field changes made earlier are lost. Call it first and adjust
// single fields afterwards.
EKVStatus VLK4VesaConfiguration::SetDefaultVesaFormat(VLK4VesaFormat format)
{
    // Checked before the table is indexed and before any field is written, so a failed call cannot
    // leave a half-copied timing.
    if (format >= cVLK4VesaFormatCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const FormatRow& row = cFormatData[format];
    mVesaFormat = format;
    mHTotalPixels = row.hTotal;
    mHActivePixels = row.hActive;
    mHFrontPorchPixels = row.hFrontPorch;
    mHSyncPixels = row.hSync;
    // The table holds enum columns as numbers, hence the casts here and below.
    mHSyncPolarity = static_cast<VLK4VesaSyncPolarity>(row.hPolarity);
    mHFrequency = row.hFrequency;
    mVTotalLines = row.vTotal;
    mVActiveLines = row.vActive;
    mVFrontPorchLines = row.vFrontPorch;
    mVSyncLines = row.vSync;
    mVSyncPolarity = static_cast<VLK4VesaSyncPolarity>(row.vPolarity);
    mVideoScan = static_cast<VLK4VideoScan>(row.scan);
    mVFrequency = row.vFrequency;
    mPixelFrequency = row.pixelFrequency;
    mClocksPerPixel = row.clocksPerPixel;
    mProtocol = static_cast<VLK4VesaProtocol>(row.protocol);
    mPixelAspectRatio = row.pixelAspectRatio;
    mColorimetry = static_cast<VLK4VesaColorimetry>(row.colorimetry);
    mRGBQuantization = static_cast<VLK4VesaRGBQuantization>(row.quantization);
    return EKV_STATUS_SUCCESS;
}

// Leaves the timing fields as they are, so the number and the timing may disagree afterwards. Use
// SetDefaultVesaFormat to load the timing as well.
EKVStatus VLK4VesaConfiguration::SetVesaFormat(VLK4VesaFormat format)
{
    if (format >= cVLK4VesaFormatCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mVesaFormat = format;
    return EKV_STATUS_SUCCESS;
}

// Gives back the number last stored. It is not worked out from the fields, so it stays the same
// after single fields are changed; GetBestMatchingVesaFormat is the call that looks at the timing.
EKVStatus VLK4VesaConfiguration::GetVesaFormat(VLK4VesaFormat& format)
{
    format = mVesaFormat;
    return EKV_STATUS_SUCCESS;
}

// Searches by the current fields and ignores mVesaFormat, which it does not update either. Finding
// nothing is still a success, so the caller has to test the format for unknown. An object with
// 1920 x 1080 active at 59.94 Hz rounds to 60 and gets row 62.
EKVStatus VLK4VesaConfiguration::GetBestMatchingVesaFormat(VLK4VesaFormat& format)
{
    format = VLK4_VesaFormat_Unknown;
    uint32_t vFrequency = 0;
    const EKVStatus status = GetQuantizedVFrequency(vFrequency);
    // The getter is virtual, so its status is passed on although this class's version always
    // succeeds. The format has already been set to unknown by then.
    if (status <= 0)
    {
        return status;
    }
    // Starts at 1 because row 0 is the answer for no match and not a candidate.
    for (uint32_t candidate = 1; candidate < cVLK4VesaFormatCount; ++candidate)
    {
        const FormatRow& row = cFormatData[candidate];
        // Active lines are per field, which keeps interlaced and progressive timings apart: row 64
        // has 540 lines and row 62 has 1080. Totals, porches, polarities and protocol are not
        // compared.
        if (row.hActive == mHActivePixels && row.vActive == mVActiveLines &&
            Quantize(row.vFrequency) == vFrequency)
        {
            // The lowest row wins when several fit. Rows 15 and 16 are both 1280x768 and round to
            // 60 Hz (59.995 and 59.87), so an object loaded from row 16 is matched to row 15, the
            // reduced-blanking one.
            format = static_cast<VLK4VesaFormat>(candidate);
            break;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Plain fields.
#define VLK4_VESA_FIELD(Name, Type, member)                                                                  \
    EKVStatus VLK4VesaConfiguration::Set##Name(Type value)                                                   \
    {                                                                                                        \
        member = value;                                                                                      \
        return EKV_STATUS_SUCCESS;                                                                           \
    }                                                                                                        \
    EKVStatus VLK4VesaConfiguration::Get##Name(Type& value)                                                  \
    {                                                                                                        \
        value = member;                                                                                      \
        return EKV_STATUS_SUCCESS;                                                                           \
    }
// Each line expands to a setter and a getter for one field. The setters accept any value and
// adjust nothing else: a new horizontal total, for example, leaves both frequencies as they were,
// so the caller has to keep related fields consistent.
VLK4_VESA_FIELD(HTotalPixels, uint32_t, mHTotalPixels)
VLK4_VESA_FIELD(HActivePixels, uint32_t, mHActivePixels)
VLK4_VESA_FIELD(HFrontPorchPixels, uint32_t, mHFrontPorchPixels)
VLK4_VESA_FIELD(HSyncPixels, uint32_t, mHSyncPixels)
VLK4_VESA_FIELD(HSyncPolarity, VLK4VesaSyncPolarity, mHSyncPolarity)
VLK4_VESA_FIELD(HFrequency, double, mHFrequency)
VLK4_VESA_FIELD(VSyncPolarity, VLK4VesaSyncPolarity, mVSyncPolarity)
VLK4_VESA_FIELD(VideoScan, VLK4VideoScan, mVideoScan)
VLK4_VESA_FIELD(VFrequency, double, mVFrequency)
VLK4_VESA_FIELD(PixelFrequency, double, mPixelFrequency)
VLK4_VESA_FIELD(ClocksPerPixel, uint32_t, mClocksPerPixel)
VLK4_VESA_FIELD(Protocol, VLK4VesaProtocol, mProtocol)
VLK4_VESA_FIELD(PixelAspectRatio, double, mPixelAspectRatio)
VLK4_VESA_FIELD(Colorimetry, VLK4VesaColorimetry, mColorimetry)
VLK4_VESA_FIELD(RGBQuantization, VLK4VesaRGBQuantization, mRGBQuantization)
#undef VLK4_VESA_FIELD

EKVStatus VLK4VesaConfiguration::GetHTotalClocks(uint32_t& clocks)
{
    // Differs from the pixel count only when pixels are repeated: row 49 gives 858 x 2 = 1716. The
    // product is 32-bit and wraps if the fields are set very large.
    clocks = mHTotalPixels * mClocksPerPixel;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetHActiveClocks(uint32_t& clocks)
{
    // For row 49 this is 720 x 2 = 1440 clocks.
    clocks = mHActivePixels * mClocksPerPixel;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetHFrontPorchClocks(uint32_t& clocks)
{
    // For row 49 this is 19 x 2 = 38 clocks.
    clocks = mHFrontPorchPixels * mClocksPerPixel;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetHSyncClocks(uint32_t& clocks)
{
    // For row 49 this is 62 x 2 = 124 clocks.
    clocks = mHSyncPixels * mClocksPerPixel;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetHBackPorchPixels(uint32_t& pixels)
{
    // The back porch is not stored, so it moves whenever one of these four fields is set. Row 57
    // gives 1650 - 1280 - 110 - 40 = 220. Widening the first operand makes the whole subtraction
    // signed 64-bit.
    return Remainder(int64_t{mHTotalPixels} - mHActivePixels - mHFrontPorchPixels - mHSyncPixels, pixels);
}

EKVStatus VLK4VesaConfiguration::GetHBackPorchClocks(uint32_t& clocks)
{
    const EKVStatus status = GetHBackPorchPixels(clocks);
    // Safe to multiply before looking at the status, since a failed call has set the count to 0.
    // Row 49 gives 57 pixels and so 114 clocks.
    clocks *= mClocksPerPixel;
    return status;
}

EKVStatus VLK4VesaConfiguration::GetHBlankingPixels(uint32_t& pixels)
{
    // Front porch, sync and back porch together: 1650 - 1280 = 370 for row 57. It can succeed
    // where the back porch fails, because porch and sync are not looked at.
    return Remainder(int64_t{mHTotalPixels} - mHActivePixels, pixels);
}

EKVStatus VLK4VesaConfiguration::GetHBlankingClocks(uint32_t& clocks)
{
    const EKVStatus status = GetHBlankingPixels(clocks);
    // As with the back porch, a failure leaves 0 here and its status is returned. Row 49 gives 138
    // x 2 = 276.
    clocks *= mClocksPerPixel;
    return status;
}

EKVStatus VLK4VesaConfiguration::GetQuantizedHFrequency(uint32_t& kHz)
{
    // Only the result is rounded; the stored frequency keeps its fraction.
    kHz = Quantize(mHFrequency);
    return EKV_STATUS_SUCCESS;
}

bool VLK4VesaConfiguration::IsInterlaced() const
{
    // Decides whether the field 2 flag has any effect and whether frame counts cover two fields.
    // It follows the current mVideoScan, so changing the scan changes those results without
    // touching the line counts.
    return IsInterlacedScan(mVideoScan);
}

EKVStatus VLK4VesaConfiguration::SetVTotalLines(uint32_t lines)
{
    // Expects the count of field 1 for an interlaced scan, for example 562 and not 563 or 1125.
    mVTotalLines = lines;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetVTotalLines(uint32_t& lines, bool field2)
{
    // The odd line of an interlaced frame belongs to field 2: row 64 gives 562 for field 1 and 563
    // for field 2. For a progressive scan the flag is ignored.
    lines = mVTotalLines + (field2 && IsInterlaced() ? 1 : 0);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetFrameTotalLines(uint32_t& lines)
{
    uint32_t field1 = 0;
    GetVTotalLines(field1, false);
    if (!IsInterlaced())
    {
        lines = field1;
        return EKV_STATUS_SUCCESS;
    }
    uint32_t field2 = 0;
    GetVTotalLines(field2, true);
    // The two fields differ by one line, so the frame total is odd: 562 + 563 = 1125 for row 64,
    // and 262 + 263 = 525 for row 49.
    lines = field1 + field2;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::SetVActiveLines(uint32_t lines)
{
    mVActiveLines = lines;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetVActiveLines(uint32_t& lines, bool)
{
    // The flag is unnamed because both fields have the same number of active lines. The extra line
    // of field 2 shows up in the total, the blanking and the back porch.
    lines = mVActiveLines;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetFrameActiveLines(uint32_t& lines)
{
    // Plain doubling is right here, unlike for the total, as the fields' active parts are equal:
    // 540 x 2 = 1080.
    lines = IsInterlaced() ? mVActiveLines * 2 : mVActiveLines;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::SetVFrontPorchLines(uint32_t lines)
{
    mVFrontPorchLines = lines;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetVFrontPorchLines(uint32_t& lines, bool)
{
    // The same for both fields, so the flag is not used.
    lines = mVFrontPorchLines;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::SetVSyncLines(uint32_t lines)
{
    mVSyncLines = lines;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetVSyncLines(uint32_t& lines, bool)
{
    // Also the same for both fields.
    lines = mVSyncLines;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetVBackPorchLines(uint32_t& lines, bool field2)
{
    // Worked out for field 1 first; row 64 gives 562 - 540 - 2 - 5 = 15.
    const EKVStatus status =
        Remainder(int64_t{mVTotalLines} - mVActiveLines - mVFrontPorchLines - mVSyncLines, lines);
    // Field 2 carries its extra line in the back porch, so row 64 gives 16 there. The status test
    // keeps a failed result at 0 instead of raising it to 1.
    if (status > 0 && field2 && IsInterlaced())
    {
        ++lines;
    }
    return status;
}

EKVStatus VLK4VesaConfiguration::GetVBlankingLines(uint32_t& lines, bool field2)
{
    // Row 64 gives 562 - 540 = 22 for field 1, and 23 for field 2 after the step below.
    const EKVStatus status = Remainder(int64_t{mVTotalLines} - mVActiveLines, lines);
    if (status > 0 && field2 && IsInterlaced())
    {
        ++lines;
    }
    return status;
}

EKVStatus VLK4VesaConfiguration::GetFrameBlankingLines(uint32_t& lines)
{
    uint32_t field1 = 0;
    EKVStatus status = GetVBlankingLines(field1, false);
    // A progressive frame has no second field, so field 1 is the answer. On failure field1 is 0,
    // and that goes out with the status.
    if (status <= 0 || !IsInterlaced())
    {
        lines = field1;
        return status;
    }
    uint32_t field2 = 0;
    status = GetVBlankingLines(field2, true);
    // For row 64 this is 22 + 23 = 45, which equals the frame total less the frame's active lines,
    // 1125 - 1080.
    lines = field1 + field2;
    return status;
}

EKVStatus VLK4VesaConfiguration::GetQuantizedVFrequency(uint32_t& hz)
{
    // Makes 59.94 and 60 Hz the same number, which the format search and the comparison rely on.
    hz = Quantize(mVFrequency);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VesaConfiguration::GetQuantizedPixelFrequency(uint32_t& mHz)
{
    // Whole megahertz: 25.18 becomes 25 and 148.5 becomes 149.
    mHz = Quantize(mPixelFrequency);
    return EKV_STATUS_SUCCESS;
}

bool VLK4VesaConfiguration::operator==(const VLK4VesaConfiguration& other) const
{
    // The format number counts too, so two objects with identical timings but different numbers
    // are unequal. Rounding lets 59.94 match 60 Hz, yet 59.4 and 59.6 differ because they fall on
    // either side of the half. The aspect ratio is compared exactly. Derived values need no test,
    // as they follow from these fields; a new field has to be added here by hand.
    return mVesaFormat == other.mVesaFormat && mHTotalPixels == other.mHTotalPixels &&
           mHActivePixels == other.mHActivePixels && mHFrontPorchPixels == other.mHFrontPorchPixels &&
           mHSyncPixels == other.mHSyncPixels && mHSyncPolarity == other.mHSyncPolarity &&
           mVTotalLines == other.mVTotalLines && mVActiveLines == other.mVActiveLines &&
           mVFrontPorchLines == other.mVFrontPorchLines && mVSyncLines == other.mVSyncLines &&
           mVSyncPolarity == other.mVSyncPolarity && mVideoScan == other.mVideoScan &&
           mClocksPerPixel == other.mClocksPerPixel && mProtocol == other.mProtocol &&
           mPixelAspectRatio == other.mPixelAspectRatio && mColorimetry == other.mColorimetry &&
           mRGBQuantization == other.mRGBQuantization &&
           Quantize(mHFrequency) == Quantize(other.mHFrequency) &&
           Quantize(mVFrequency) == Quantize(other.mVFrequency) &&
           Quantize(mPixelFrequency) == Quantize(other.mPixelFrequency);
}

// From here on the functions are static and take a format in place of an object. They share names
// with the members and are told apart by their parameters. They return the value itself, so an
// unknown format shows only as row 0's values, here 0.
uint32_t VLK4VesaConfiguration::GetHTotalPixels(VLK4VesaFormat format)
{
    return Row(format).hTotal;
}

uint32_t VLK4VesaConfiguration::GetHActivePixels(VLK4VesaFormat format)
{
    return Row(format).hActive;
}

uint32_t VLK4VesaConfiguration::GetHFrontPorchPixels(VLK4VesaFormat format)
{
    return Row(format).hFrontPorch;
}

uint32_t VLK4VesaConfiguration::GetHSyncPixels(VLK4VesaFormat format)
{
    return Row(format).hSync;
}

VLK4VesaSyncPolarity VLK4VesaConfiguration::GetHSyncPolarity(VLK4VesaFormat format)
{
    return static_cast<VLK4VesaSyncPolarity>(Row(format).hPolarity);
}

// Per field, as in the members: 540 for row 64. GetFrameActiveLines gives the whole picture.
uint32_t VLK4VesaConfiguration::GetVActiveLines(VLK4VesaFormat format, bool)
{
    return Row(format).vActive;
}

uint32_t VLK4VesaConfiguration::GetVFrontPorchLines(VLK4VesaFormat format, bool)
{
    return Row(format).vFrontPorch;
}

uint32_t VLK4VesaConfiguration::GetVSyncLines(VLK4VesaFormat format, bool)
{
    return Row(format).vSync;
}

VLK4VesaSyncPolarity VLK4VesaConfiguration::GetVSyncPolarity(VLK4VesaFormat format)
{
    return static_cast<VLK4VesaSyncPolarity>(Row(format).vPolarity);
}

VLK4VideoScan VLK4VesaConfiguration::GetVideoScan(VLK4VesaFormat format)
{
    return static_cast<VLK4VideoScan>(Row(format).scan);
}

// 2 for rows 49 and 51, the 480i and 576i timings, and 1 for all others. Row 0 also has 1, so the
// clock products need no special case.
uint32_t VLK4VesaConfiguration::GetClocksPerPixel(VLK4VesaFormat format)
{
    return Row(format).clocksPerPixel;
}

VLK4VesaProtocol VLK4VesaConfiguration::GetProtocol(VLK4VesaFormat format)
{
    return static_cast<VLK4VesaProtocol>(Row(format).protocol);
}

VLK4VesaColorimetry VLK4VesaConfiguration::GetColorimetry(VLK4VesaFormat format)
{
    // Row 0 holds 8, so a format past the table reads as VLK4_VesaColorimetry_Unknown.
    return static_cast<VLK4VesaColorimetry>(Row(format).colorimetry);
}

VLK4VesaRGBQuantization VLK4VesaConfiguration::GetRGBQuantization(VLK4VesaFormat format)
{
    return static_cast<VLK4VesaRGBQuantization>(Row(format).quantization);
}

double VLK4VesaConfiguration::GetHFrequency(VLK4VesaFormat format)
{
    return Row(format).hFrequency;
}

double VLK4VesaConfiguration::GetVFrequency(VLK4VesaFormat format)
{
    return Row(format).vFrequency;
}

double VLK4VesaConfiguration::GetPixelFrequency(VLK4VesaFormat format)
{
    return Row(format).pixelFrequency;
}

double VLK4VesaConfiguration::GetPixelAspectRatio(VLK4VesaFormat format)
{
    return Row(format).pixelAspectRatio;
}

uint32_t VLK4VesaConfiguration::GetHTotalClocks(VLK4VesaFormat format)
{
    // Row 51 gives 864 x 2 = 1728. The static clock functions multiply table columns, whose
    // products are far below the 32-bit limit.
    return Row(format).hTotal * Row(format).clocksPerPixel;
}

uint32_t VLK4VesaConfiguration::GetHActiveClocks(VLK4VesaFormat format)
{
    return Row(format).hActive * Row(format).clocksPerPixel;
}

uint32_t VLK4VesaConfiguration::GetHFrontPorchClocks(VLK4VesaFormat format)
{
    return Row(format).hFrontPorch * Row(format).clocksPerPixel;
}

uint32_t VLK4VesaConfiguration::GetHSyncClocks(VLK4VesaFormat format)
{
    return Row(format).hSync * Row(format).clocksPerPixel;
}

uint32_t VLK4VesaConfiguration::GetHBackPorchPixels(VLK4VesaFormat format)
{
    const FormatRow& row = Row(format);
    uint32_t pixels = 0;
    // The status is dropped because the function can return only the count; a shortfall would read
    // as 0. Row 1 gives 800 - 640 - 16 - 96 = 48.
    Remainder(int64_t{row.hTotal} - row.hActive - row.hFrontPorch - row.hSync, pixels);
    return pixels;
}

uint32_t VLK4VesaConfiguration::GetHBackPorchClocks(VLK4VesaFormat format)
{
    // Row 51 gives 69 x 2 = 138.
    return GetHBackPorchPixels(format) * Row(format).clocksPerPixel;
}

uint32_t VLK4VesaConfiguration::GetQuantizedHFrequency(VLK4VesaFormat format)
{
    return Quantize(Row(format).hFrequency);
}

uint32_t VLK4VesaConfiguration::GetQuantizedVFrequency(VLK4VesaFormat format)
{
    // The same rounding that GetBestMatchingVesaFormat applies to a row, so the two agree on a
    // format's whole-number rate.
    return Quantize(Row(format).vFrequency);
}

uint32_t VLK4VesaConfiguration::GetQuantizedPixelFrequency(VLK4VesaFormat format)
{
    return Quantize(Row(format).pixelFrequency);
}

uint32_t VLK4VesaConfiguration::GetVTotalLines(VLK4VesaFormat format, bool field2)
{
    const FormatRow& row = Row(format);
    // Tests the row's own scan, not that of any object: row 63 gives 562, or 563 for field 2.
    return row.vTotal + (field2 && IsInterlacedScan(row.scan) ? 1 : 0);
}

uint32_t VLK4VesaConfiguration::GetFrameTotalLines(VLK4VesaFormat format)
{
    const FormatRow& row = Row(format);
    // Field 1 plus a field 2 that is one line longer, written as one expression: 312 x 2 + 1 = 625
    // for row 51.
    return IsInterlacedScan(row.scan) ? row.vTotal * 2 + 1 : row.vTotal;
}

uint32_t VLK4VesaConfiguration::GetFrameActiveLines(VLK4VesaFormat format)
{
    const FormatRow& row = Row(format);
    return IsInterlacedScan(row.scan) ? row.vActive * 2 : row.vActive;
}

uint32_t VLK4VesaConfiguration::GetVBackPorchLines(VLK4VesaFormat format, bool field2)
{
    const FormatRow& row = Row(format);
    uint32_t lines = 0;
    // Follows the member version: the extra line is added only after a successful subtraction. Row
    // 49 gives 262 - 240 - 4 - 3 = 15, or 16 for field 2.
    if (Remainder(int64_t{row.vTotal} - row.vActive - row.vFrontPorch - row.vSync, lines) > 0 && field2 &&
        IsInterlacedScan(row.scan))
    {
        ++lines;
    }
    return lines;
}

uint32_t VLK4VesaConfiguration::GetVBlankingLines(VLK4VesaFormat format, bool field2)
{
    // Subtracts unsigned numbers without the check the member version makes. This holds because no
    // row has more active lines than total lines, and row 0 gives 0 - 0; a new row must keep to
    // that.
    return GetVTotalLines(format, field2) - Row(format).vActive;
}

uint32_t VLK4VesaConfiguration::GetFrameBlankingLines(VLK4VesaFormat format)
{
    // Relies on the same rule as the per-field blanking. Row 51 gives 625 - 576 = 49.
    return GetFrameTotalLines(format) - GetFrameActiveLines(format);
}

uint8_t VLK4VesaConfiguration::GetDMTCode(VLK4VesaFormat format)
{
    // 0 for the HDMI rows 49 to 64 and for the unknown row, so test for 0 before using it as a
    // code.
    return ID(format).dmt;
}

uint16_t VLK4VesaConfiguration::GetSTDCode(VLK4VesaFormat format)
{
    // 0 also for some computer timings, such as row 5 and the reduced-blanking rows, so it cannot
    // tell a computer timing from an HDMI one.
    return ID(format).std;
}

uint32_t VLK4VesaConfiguration::GetCVTCode(VLK4VesaFormat format)
{
    return ID(format).cvt;
}

uint8_t VLK4VesaConfiguration::GetVICCode(VLK4VesaFormat format)
{
    // Set for rows 49 to 64 only; the computer timings give 0.
    return ID(format).vic;
}

bool VLK4VesaConfiguration::UsesReducedBlanking(VLK4VesaFormat format)
{
    // True for rows 15, 28, 32, 41 and 45, each of which is followed by a row of the same size and
    // rounded rate with normal blanking.
    return ID(format).reducedBlanking;
}

const char* VLK4VesaConfiguration::GetLabelString(VLK4VesaFormat format)
{
    // Points to a string literal, so it stays valid for the whole run and must not be freed. It is
    // never null: a format past the table gives "Unknown".
    return ID(format).label;
}
