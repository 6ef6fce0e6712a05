/*
 * Answers every question about a video format, frame rate or pixel rate from constant tables
 * indexed by the enumeration value. A lookup first passes a range check, then reads its column; a
 * format row holds a rate id, which in turn indexes a rate table with the exact fraction. Reverse
 * searches scan the tables in order and take the first match. Separate pair tables link related
 * formats, such as a single-channel format and its four-channel counterpart. Static assertions tie
 * the tables to the enumerations at build time, and nothing here is modified at run time, so the
 * calls need no order among themselves.
 */
#include "vlk4/common/VLK4VideoFormatInfo.h"

#include "vlk4/common/VLK4TableRowCheck.h"

#include <cstddef>

namespace
{

// One row of the format table. The columns are all int32_t so that FormatColumn can read any of
// them through a single pointer-to-member type, and the rows are filled by position, so inserting
// or moving a field here means changing every row in step.
struct FormatRow
{
    // Has to equal the row's position, because lookups index by format while the searches turn
    // this id back into a format. EveryRowCarriesItsIndex enforces it at build time.
    int32_t id;
    // Width and height describe the whole picture, across its channels. The line starts, video
    // standard and pixel rate of the Quad rows are those of one channel: 3840x2160p_2398_Quad has
    // 42, 7 and 3, just as 1920x1080p_2398 does.
    int32_t imageWidth;
    int32_t imageHeight;
    // Height with extra lines above the image. For 1920x1080i it is 1112, which is 32 more than
    // 1080: 16 lines in each of the two fields. It is 0 in rows without a tall raster, for example
    // the SID ones.
    int32_t tallHeight;
    int32_t imagePixelStart;
    // A p row gives its one start here and 0 for field 2; the i and psf rows give two. 1920x1080p
    // starts at 42, 1920x1080psf at 21 and 584.
    int32_t imageField1LineStart;
    int32_t imageField2LineStart;
    // The tall starts lie above the image starts by the number of extra lines. For 720x486i the
    // fields start at 7 and 269 instead of 21 and 283, 14 lines earlier each, which adds up to the
    // 28 lines between 486 and 514.
    int32_t tallField1LineStart;
    int32_t tallField2LineStart;
    int32_t numberOfChannels;
    // Decides whether GetVideoFormat by size may return the row; the search by standard ignores
    // it.
    int32_t sdi;
    int32_t videoStandard;
    // An id into cVideoRateData, not a number of frames. Interlaced rows count frames, not fields:
    // 1920x1080i_2997 holds 6, which is 30000/1001.
    int32_t frameRate;
    // An id into cPixelRateData. 1920x1080p_2398 holds 3, which stands for 74250000000/1001 pixels
    // per second.
    int32_t pixelRate;
    int32_t videoScan;
    // Not implied by the channel count: 3840x2160p_2398_Quad and 3840x2160p_2398_SID both have
    // four channels but hold 2 and 3. Valid single-channel rows hold 1.
    int32_t channelMap;
};

// A frame rate as the fraction scale / duration, which keeps rates such as 24000/1001 exact where
// a decimal 23.976 would drift.
struct VideoRateRow
{
    int32_t id;
    int32_t scale;
    int32_t duration;
};

// A pixel rate as a fraction, like VideoRateRow but with 64-bit terms.
struct PixelRateRow
{
    int32_t id;
    // Scales over 1001 need more than 32 bits: 74250000000 is beyond 4294967295, so narrowing this
    // field or the functions that return it would cut the value.
    uint64_t scale;
    uint64_t duration;
};

// A link between two formats. The tables below can be searched from either side, so which format
// stands in which column is part of their meaning.
struct FormatPair
{
    VLK4VideoFormat from;
    VLK4VideoFormat to;
};

// A rate is recognised strictly inside its window; a value on a bound is no rate.
struct RateWindow
{
    double low;
    double high;
    // A plain integer, so that the frame rate and pixel rate tables can share the type and
    // FindWindow; the callers cast it to the enumeration they need.
    uint32_t rate;
};

// One row per format, the row's index as its id. Columns: id, image width, image height, tall height,
// image pixel start, image field 1 and field 2 line start, tall field 1 and field 2 line start, channels,
// SDI, video standard, frame rate, pixel rate, scan, channel map. The width of the "_CbSim" rasters is
// their line length, not the width in the name.
constexpr FormatRow cFormatData[] = {
    {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},                      // Unknown
    {1, 720, 486, 514, 1, 21, 283, 7, 269, 1, 0, 1, 3, 1, 1, 1},           // 720x486psf_2398
    {2, 720, 486, 514, 1, 21, 283, 7, 269, 1, 0, 1, 4, 1, 1, 1},           // 720x486psf_2400
    {3, 720, 486, 514, 1, 21, 283, 7, 269, 1, 0, 1, 6, 1, 1, 1},           // 720x486psf_2997
    {4, 720, 486, 514, 1, 21, 283, 7, 269, 1, 1, 1, 6, 1, 3, 1},           // 720x486i_2997
    {5, 720, 486, 486, 1, 40, 0, 40, 0, 1, 0, 2, 8, 2, 1, 1},              // 720x486p_4795
    {6, 720, 486, 486, 1, 40, 0, 40, 0, 1, 0, 2, 11, 2, 1, 1},             // 720x486p_5994
    {7, 720, 576, 612, 1, 23, 336, 5, 318, 1, 0, 3, 5, 1, 1, 1},           // 720x576psf_2500
    {8, 720, 576, 612, 1, 23, 336, 5, 318, 1, 1, 3, 5, 1, 2, 1},           // 720x576i_2500
    {9, 720, 576, 576, 1, 40, 0, 40, 0, 1, 0, 4, 10, 2, 1, 1},             // 720x576p_5000
    {10, 1280, 720, 740, 1, 26, 0, 6, 0, 1, 0, 5, 3, 3, 1, 1},             // 1280x720p_2398
    {11, 1280, 720, 740, 1, 26, 0, 6, 0, 1, 0, 5, 4, 4, 1, 1},             // 1280x720p_2400
    {12, 1280, 720, 740, 1, 26, 0, 6, 0, 1, 0, 5, 5, 4, 1, 1},             // 1280x720p_2500
    {13, 1280, 720, 740, 1, 26, 0, 6, 0, 1, 0, 5, 6, 3, 1, 1},             // 1280x720p_2997
    {14, 1280, 720, 740, 1, 26, 0, 6, 0, 1, 0, 5, 7, 4, 1, 1},             // 1280x720p_3000
    {15, 1280, 720, 740, 1, 26, 0, 6, 0, 1, 1, 5, 10, 4, 1, 1},            // 1280x720p_5000
    {16, 1280, 720, 740, 1, 26, 0, 6, 0, 1, 1, 5, 11, 3, 1, 1},            // 1280x720p_5994
    {17, 1280, 720, 740, 1, 26, 0, 6, 0, 1, 1, 5, 12, 4, 1, 1},            // 1280x720p_6000
    {18, 1920, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 6, 5, 4, 2, 1},       // 1920x1080i_2500
    {19, 1920, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 6, 6, 3, 2, 1},       // 1920x1080i_2997
    {20, 1920, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 6, 7, 4, 2, 1},       // 1920x1080i_3000
    {21, 1920, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 6, 3, 3, 1, 1},       // 1920x1080psf_2398
    {22, 1920, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 6, 4, 4, 1, 1},       // 1920x1080psf_2400
    {23, 1920, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 6, 5, 4, 1, 1},       // 1920x1080psf_2500
    {24, 1920, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 6, 6, 3, 1, 1},       // 1920x1080psf_2997
    {25, 1920, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 6, 7, 4, 1, 1},       // 1920x1080psf_3000
    {26, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 3, 3, 1, 1},          // 1920x1080p_2398
    {27, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 4, 4, 1, 1},          // 1920x1080p_2400
    {28, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 5, 4, 1, 1},          // 1920x1080p_2500
    {29, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 6, 3, 1, 1},          // 1920x1080p_2997
    {30, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 7, 4, 1, 1},          // 1920x1080p_3000
    {31, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 8, 5, 1, 1},          // 1920x1080p_4795
    {32, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 9, 6, 1, 1},          // 1920x1080p_4800
    {33, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 10, 6, 1, 1},         // 1920x1080p_5000
    {34, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 11, 5, 1, 1},         // 1920x1080p_5994
    {35, 1920, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 7, 12, 6, 1, 1},         // 1920x1080p_6000
    {36, 2048, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 8, 5, 4, 2, 1},       // 2048x1080i_2500
    {37, 2048, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 8, 6, 3, 2, 1},       // 2048x1080i_2997
    {38, 2048, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 8, 7, 4, 2, 1},       // 2048x1080i_3000
    {39, 2048, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 8, 3, 3, 1, 1},       // 2048x1080psf_2398
    {40, 2048, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 8, 4, 4, 1, 1},       // 2048x1080psf_2400
    {41, 2048, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 8, 5, 4, 1, 1},       // 2048x1080psf_2500
    {42, 2048, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 8, 6, 3, 1, 1},       // 2048x1080psf_2997
    {43, 2048, 1080, 1112, 1, 21, 584, 5, 568, 1, 1, 8, 7, 4, 1, 1},       // 2048x1080psf_3000
    {44, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 3, 3, 1, 1},          // 2048x1080p_2398
    {45, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 4, 4, 1, 1},          // 2048x1080p_2400
    {46, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 5, 4, 1, 1},          // 2048x1080p_2500
    {47, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 6, 3, 1, 1},          // 2048x1080p_2997
    {48, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 7, 4, 1, 1},          // 2048x1080p_3000
    {49, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 8, 5, 1, 1},          // 2048x1080p_4795
    {50, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 9, 6, 1, 1},          // 2048x1080p_4800
    {51, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 10, 6, 1, 1},         // 2048x1080p_5000
    {52, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 11, 5, 1, 1},         // 2048x1080p_5994
    {53, 2048, 1080, 1112, 1, 42, 0, 10, 0, 1, 1, 9, 12, 6, 1, 1},         // 2048x1080p_6000
    {54, 2048, 1556, 1588, 1, 211, 1201, 195, 1185, 1, 0, 10, 1, 3, 1, 1}, // 2048x1556psf_1498
    {55, 2048, 1556, 1588, 1, 211, 1201, 195, 1185, 1, 0, 10, 2, 4, 1, 1}, // 2048x1556psf_1500
    {56, 2048, 1556, 1588, 1, 211, 1201, 195, 1185, 1, 0, 10, 3, 3, 1, 1}, // 2048x1556psf_2398
    {57, 2048, 1556, 1588, 1, 211, 1201, 195, 1185, 1, 0, 10, 4, 4, 1, 1}, // 2048x1556psf_2400
    {58, 2048, 1556, 1588, 1, 211, 1201, 195, 1185, 1, 0, 10, 5, 4, 1, 1}, // 2048x1556psf_2500
    {59, 3840, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 6, 3, 3, 1, 2},       // 3840x2160psf_2398_Quad
    {60, 3840, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 6, 4, 4, 1, 2},       // 3840x2160psf_2400_Quad
    {61, 3840, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 6, 5, 4, 1, 2},       // 3840x2160psf_2500_Quad
    {62, 3840, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 6, 6, 3, 1, 2},       // 3840x2160psf_2997_Quad
    {63, 3840, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 6, 7, 4, 1, 2},       // 3840x2160psf_3000_Quad
    {64, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 3, 3, 1, 2},          // 3840x2160p_2398_Quad
    {65, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 4, 4, 1, 2},          // 3840x2160p_2400_Quad
    {66, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 5, 4, 1, 2},          // 3840x2160p_2500_Quad
    {67, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 6, 3, 1, 2},          // 3840x2160p_2997_Quad
    {68, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 7, 4, 1, 2},          // 3840x2160p_3000_Quad
    {69, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 8, 5, 1, 2},          // 3840x2160p_4795_Quad
    {70, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 9, 6, 1, 2},          // 3840x2160p_4800_Quad
    {71, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 10, 6, 1, 2},         // 3840x2160p_5000_Quad
    {72, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 11, 5, 1, 2},         // 3840x2160p_5994_Quad
    {73, 3840, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 7, 12, 6, 1, 2},         // 3840x2160p_6000_Quad
    {74, 4096, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 8, 3, 3, 1, 2},       // 4096x2160psf_2398_Quad
    {75, 4096, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 8, 4, 4, 1, 2},       // 4096x2160psf_2400_Quad
    {76, 4096, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 8, 5, 4, 1, 2},       // 4096x2160psf_2500_Quad
    {77, 4096, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 8, 6, 3, 1, 2},       // 4096x2160psf_2997_Quad
    {78, 4096, 2160, 2224, 1, 21, 584, 5, 568, 4, 1, 8, 7, 4, 1, 2},       // 4096x2160psf_3000_Quad
    {79, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 3, 3, 1, 2},          // 4096x2160p_2398_Quad
    {80, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 4, 4, 1, 2},          // 4096x2160p_2400_Quad
    {81, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 5, 4, 1, 2},          // 4096x2160p_2500_Quad
    {82, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 6, 3, 1, 2},          // 4096x2160p_2997_Quad
    {83, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 7, 4, 1, 2},          // 4096x2160p_3000_Quad
    {84, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 8, 5, 1, 2},          // 4096x2160p_4795_Quad
    {85, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 9, 6, 1, 2},          // 4096x2160p_4800_Quad
    {86, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 10, 6, 1, 2},         // 4096x2160p_5000_Quad
    {87, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 11, 5, 1, 2},         // 4096x2160p_5994_Quad
    {88, 4096, 2160, 2224, 1, 42, 0, 10, 0, 4, 1, 9, 12, 6, 1, 2},         // 4096x2160p_6000_Quad
    {89, 3840, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 7, 3, 3, 1, 3},              // 3840x2160p_2398_SID
    {90, 3840, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 7, 4, 4, 1, 3},              // 3840x2160p_2400_SID
    {91, 3840, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 7, 5, 4, 1, 3},              // 3840x2160p_2500_SID
    {92, 3840, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 7, 6, 3, 1, 3},              // 3840x2160p_2997_SID
    {93, 3840, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 7, 7, 4, 1, 3},              // 3840x2160p_3000_SID
    {94, 4096, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 9, 3, 3, 1, 3},              // 4096x2160p_2398_SID
    {95, 4096, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 9, 4, 4, 1, 3},              // 4096x2160p_2400_SID
    {96, 4096, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 9, 5, 4, 1, 3},              // 4096x2160p_2500_SID
    {97, 4096, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 9, 6, 3, 1, 3},              // 4096x2160p_2997_SID
    {98, 4096, 2160, 0, 1, 42, 0, 0, 0, 4, 1, 9, 7, 4, 1, 3},              // 4096x2160p_3000_SID
    {99, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 11, 3, 5, 1, 4},             // 3840x2160p_2398_Int
    {100, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 11, 4, 6, 1, 4},            // 3840x2160p_2400_Int
    {101, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 11, 5, 6, 1, 4},            // 3840x2160p_2500_Int
    {102, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 11, 6, 5, 1, 4},            // 3840x2160p_2997_Int
    {103, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 11, 7, 6, 1, 4},            // 3840x2160p_3000_Int
    {104, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 12, 3, 5, 1, 4},            // 4096x2160p_2398_Int
    {105, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 12, 4, 6, 1, 4},            // 4096x2160p_2400_Int
    {106, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 12, 5, 6, 1, 4},            // 4096x2160p_2500_Int
    {107, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 12, 6, 5, 1, 4},            // 4096x2160p_2997_Int
    {108, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 12, 7, 6, 1, 4},            // 4096x2160p_3000_Int
    {109, 3860, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 13, 3, 3, 1, 4},            // 3860x2178p_2398_CbFrm
    {110, 3860, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 13, 4, 4, 1, 4},            // 3860x2178p_2400_CbFrm
    {111, 3860, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 13, 5, 4, 1, 4},            // 3860x2178p_2500_CbFrm
    {112, 3860, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 13, 6, 3, 1, 4},            // 3860x2178p_2997_CbFrm
    {113, 3860, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 13, 7, 4, 1, 4},            // 3860x2178p_3000_CbFrm
    {114, 2750, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 14, 3, 3, 1, 4},            // 3860x2178p_2398_CbSim
    {115, 2750, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 14, 4, 4, 1, 4},            // 3860x2178p_2400_CbSim
    {116, 2640, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 14, 5, 4, 1, 4},            // 3860x2178p_2500_CbSim
    {117, 2200, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 14, 6, 3, 1, 4},            // 3860x2178p_2997_CbSim
    {118, 2200, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 14, 7, 4, 1, 4},            // 3860x2178p_3000_CbSim
    {119, 3860, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 15, 3, 3, 1, 2},            // 3860x2178p_2398_CbDeb
    {120, 3860, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 15, 4, 4, 1, 2},            // 3860x2178p_2400_CbDeb
    {121, 3860, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 15, 5, 4, 1, 2},            // 3860x2178p_2500_CbDeb
    {122, 3860, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 15, 6, 3, 1, 2},            // 3860x2178p_2997_CbDeb
    {123, 3860, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 15, 7, 4, 1, 2},            // 3860x2178p_3000_CbDeb
    {124, 3860, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 15, 10, 6, 1, 2},           // 3860x2178p_5000_CbDeb
    {125, 3860, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 15, 11, 5, 1, 2},           // 3860x2178p_5994_CbDeb
    {126, 3860, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 15, 12, 6, 1, 2},           // 3860x2178p_6000_CbDeb
    {127, 4116, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 16, 3, 3, 1, 4},            // 4116x2178p_2398_CbFrm
    {128, 4116, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 16, 4, 4, 1, 4},            // 4116x2178p_2400_CbFrm
    {129, 4116, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 16, 5, 4, 1, 4},            // 4116x2178p_2500_CbFrm
    {130, 4116, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 16, 6, 3, 1, 4},            // 4116x2178p_2997_CbFrm
    {131, 4116, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 16, 7, 4, 1, 4},            // 4116x2178p_3000_CbFrm
    {132, 2750, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 17, 3, 3, 1, 4},            // 4116x2178p_2398_CbSim
    {133, 2750, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 17, 4, 4, 1, 4},            // 4116x2178p_2400_CbSim
    {134, 2640, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 17, 5, 4, 1, 4},            // 4116x2178p_2500_CbSim
    {135, 2200, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 17, 6, 3, 1, 4},            // 4116x2178p_2997_CbSim
    {136, 2200, 2178, 0, 1, 33, 0, 0, 0, 2, 0, 17, 7, 4, 1, 4},            // 4116x2178p_3000_CbSim
    {137, 4116, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 18, 3, 3, 1, 2},            // 4116x2178p_2398_CbDeb
    {138, 4116, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 18, 4, 4, 1, 2},            // 4116x2178p_2400_CbDeb
    {139, 4116, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 18, 5, 4, 1, 2},            // 4116x2178p_2500_CbDeb
    {140, 4116, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 18, 6, 3, 1, 2},            // 4116x2178p_2997_CbDeb
    {141, 4116, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 18, 7, 4, 1, 2},            // 4116x2178p_3000_CbDeb
    {142, 4116, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 18, 10, 6, 1, 2},           // 4116x2178p_5000_CbDeb
    {143, 4116, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 18, 11, 5, 1, 2},           // 4116x2178p_5994_CbDeb
    {144, 4116, 2178, 0, 1, 26, 0, 0, 0, 4, 0, 18, 12, 6, 1, 2},           // 4116x2178p_6000_CbDeb
    {145, 4096, 1080, 1112, 1, 42, 0, 10, 0, 1, 0, 12, 3, 5, 1, 1},        // 4096x1080p_2398
    {146, 4096, 1080, 1112, 1, 42, 0, 10, 0, 1, 0, 12, 4, 6, 1, 1},        // 4096x1080p_2400
    {147, 4096, 1080, 1112, 1, 42, 0, 10, 0, 1, 0, 12, 5, 6, 1, 1},        // 4096x1080p_2500
    {148, 4096, 1080, 1112, 1, 42, 0, 10, 0, 1, 0, 12, 6, 5, 1, 1},        // 4096x1080p_2997
    {149, 4096, 1080, 1112, 1, 42, 0, 10, 0, 1, 0, 12, 7, 6, 1, 1},        // 4096x1080p_3000
    {150, 4096, 2160, 1080, 1, 21, 0, 21, 0, 2, 0, 20, 3, 5, 1, 4},        // 4096x2160p_2398_Dual
    {151, 4096, 2160, 1080, 1, 21, 0, 21, 0, 2, 0, 20, 4, 6, 1, 4},        // 4096x2160p_2400_Dual
    {152, 4096, 2160, 1080, 1, 21, 0, 21, 0, 2, 0, 20, 5, 6, 1, 4},        // 4096x2160p_2500_Dual
    {153, 4096, 2160, 1080, 1, 21, 0, 21, 0, 2, 0, 21, 6, 5, 1, 4},        // 4096x2160p_2997_Dual
    {154, 4096, 2160, 1080, 1, 21, 0, 21, 0, 2, 0, 21, 7, 6, 1, 4},        // 4096x2160p_3000_Dual
    {155, 2048, 1080, 1080, 1, 21, 0, 21, 0, 1, 0, 22, 11, 5, 1, 1},       // 2048x1080p_5994_LVDS
    {156, 2048, 1080, 1080, 1, 21, 0, 21, 0, 1, 0, 22, 12, 6, 1, 1},       // 2048x1080p_6000_LVDS
    {157, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 23, 3, 5, 1, 4},            // 3840x2160p_2398_HDMI
    {158, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 23, 4, 6, 1, 4},            // 3840x2160p_2400_HDMI
    {159, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 23, 5, 6, 1, 4},            // 3840x2160p_2500_HDMI
    {160, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 23, 6, 5, 1, 4},            // 3840x2160p_2997_HDMI
    {161, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 23, 7, 6, 1, 4},            // 3840x2160p_3000_HDMI
    {162, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 24, 3, 5, 1, 4},            // 4096x2160p_2398_HDMI
    {163, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 24, 4, 6, 1, 4},            // 4096x2160p_2400_HDMI
    {164, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 24, 5, 6, 1, 4},            // 4096x2160p_2500_HDMI
    {165, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 24, 6, 5, 1, 4},            // 4096x2160p_2997_HDMI
    {166, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 24, 7, 6, 1, 4},            // 4096x2160p_3000_HDMI
    {167, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 3, 5, 1, 4},            // 4096x2160p_2398_VxSen
    {168, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 4, 6, 1, 4},            // 4096x2160p_2400_VxSen
    {169, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 5, 6, 1, 4},            // 4096x2160p_2500_VxSen
    {170, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 6, 5, 1, 4},            // 4096x2160p_2997_VxSen
    {171, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 7, 6, 1, 4},            // 4096x2160p_3000_VxSen
    {172, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 8, 5, 1, 4},            // 4096x2160p_4795_VxSen
    {173, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 9, 6, 1, 4},            // 4096x2160p_4800_VxSen
    {174, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 10, 6, 1, 4},           // 4096x2160p_5000_VxSen
    {175, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 11, 5, 1, 4},           // 4096x2160p_5994_VxSen
    {176, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 26, 12, 6, 1, 4},           // 4096x2160p_6000_VxSen
    {177, 4096, 2160, 0, 1, 42, 0, 0, 0, 4, 0, 26, 4, 6, 1, 4},            // 4096x2160p_2400_VxSen10
    {178, 4096, 2160, 0, 1, 42, 0, 0, 0, 4, 0, 26, 16, 5, 1, 4},           // 4096x2160p_11988_VxSen10
    {179, 4096, 2160, 0, 1, 42, 0, 0, 0, 4, 0, 26, 17, 6, 1, 4},           // 4096x2160p_12000_VxSen10
    {180, 4096, 3072, 0, 1, 42, 0, 0, 0, 2, 0, 27, 4, 6, 1, 4},            // 4096x3072p_2400_VxSen
    {181, 4096, 3072, 0, 1, 42, 0, 0, 0, 4, 0, 27, 4, 6, 1, 4},            // 4096x3072p_2400_VxSen10
    {182, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 3, 3, 1, 2},            // 3840x2160p_2398_VxDeb
    {183, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 4, 4, 1, 2},            // 3840x2160p_2400_VxDeb
    {184, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 5, 4, 1, 2},            // 3840x2160p_2500_VxDeb
    {185, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 6, 3, 1, 2},            // 3840x2160p_2997_VxDeb
    {186, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 7, 4, 1, 2},            // 3840x2160p_3000_VxDeb
    {187, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 8, 5, 1, 2},            // 3840x2160p_4795_VxDeb
    {188, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 9, 6, 1, 2},            // 3840x2160p_4800_VxDeb
    {189, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 10, 6, 1, 2},           // 3840x2160p_5000_VxDeb
    {190, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 11, 5, 1, 2},           // 3840x2160p_5994_VxDeb
    {191, 3840, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 25, 12, 6, 1, 2},           // 3840x2160p_6000_VxDeb
    {192, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 3, 3, 1, 2},            // 4096x2160p_2398_VxDeb
    {193, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 4, 4, 1, 2},            // 4096x2160p_2400_VxDeb
    {194, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 5, 4, 1, 2},            // 4096x2160p_2500_VxDeb
    {195, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 6, 3, 1, 2},            // 4096x2160p_2997_VxDeb
    {196, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 7, 4, 1, 2},            // 4096x2160p_3000_VxDeb
    {197, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 8, 5, 1, 2},            // 4096x2160p_4795_VxDeb
    {198, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 9, 6, 1, 2},            // 4096x2160p_4800_VxDeb
    {199, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 10, 6, 1, 2},           // 4096x2160p_5000_VxDeb
    {200, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 11, 5, 1, 2},           // 4096x2160p_5994_VxDeb
    {201, 4096, 2160, 0, 1, 36, 0, 0, 0, 4, 0, 28, 12, 6, 1, 2},           // 4096x2160p_6000_VxDeb
    {202, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 29, 3, 5, 1, 5},            // 4096x2160p_2398_VxDeb2
    {203, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 29, 4, 6, 1, 5},            // 4096x2160p_2400_VxDeb2
    {204, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 29, 5, 6, 1, 5},            // 4096x2160p_2500_VxDeb2
    {205, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 29, 6, 5, 1, 5},            // 4096x2160p_2997_VxDeb2
    {206, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 29, 7, 6, 1, 5},            // 4096x2160p_3000_VxDeb2
    {207, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 30, 3, 5, 1, 5},            // 4096x2160p_2398_Dual2
    {208, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 30, 4, 6, 1, 5},            // 4096x2160p_2400_Dual2
    {209, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 30, 5, 6, 1, 5},            // 4096x2160p_2500_Dual2
    {210, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 30, 6, 5, 1, 5},            // 4096x2160p_2997_Dual2
    {211, 4096, 2160, 0, 1, 36, 0, 0, 0, 2, 0, 30, 7, 6, 1, 5},            // 4096x2160p_3000_Dual2
    {212, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 3, 3, 1, 4},             // 3840x2160p_2398_VxFrm
    {213, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 4, 4, 1, 4},             // 3840x2160p_2400_VxFrm
    {214, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 5, 4, 1, 4},             // 3840x2160p_2500_VxFrm
    {215, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 6, 3, 1, 4},             // 3840x2160p_2997_VxFrm
    {216, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 7, 4, 1, 4},             // 3840x2160p_3000_VxFrm
    {217, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 8, 5, 1, 4},             // 3840x2160p_4795_VxFrm
    {218, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 9, 6, 1, 4},             // 3840x2160p_4800_VxFrm
    {219, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 10, 6, 1, 4},            // 3840x2160p_5000_VxFrm
    {220, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 11, 5, 1, 4},            // 3840x2160p_5994_VxFrm
    {221, 3840, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 7, 12, 6, 1, 4},            // 3840x2160p_6000_VxFrm
    {222, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 3, 3, 1, 4},             // 4096x2160p_2398_VxFrm
    {223, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 4, 4, 1, 4},             // 4096x2160p_2400_VxFrm
    {224, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 5, 4, 1, 4},             // 4096x2160p_2500_VxFrm
    {225, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 6, 3, 1, 4},             // 4096x2160p_2997_VxFrm
    {226, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 7, 4, 1, 4},             // 4096x2160p_3000_VxFrm
    {227, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 8, 5, 1, 4},             // 4096x2160p_4795_VxFrm
    {228, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 9, 6, 1, 4},             // 4096x2160p_4800_VxFrm
    {229, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 10, 6, 1, 4},            // 4096x2160p_5000_VxFrm
    {230, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 11, 5, 1, 4},            // 4096x2160p_5994_VxFrm
    {231, 4096, 2160, 0, 1, 42, 0, 0, 0, 2, 0, 9, 12, 6, 1, 4},            // 4096x2160p_6000_VxFrm
};

// Row n is the rate with id n, which lets a format's frame rate column index it directly. Apart
// from the placeholder, the duration is 1 for whole rates and 1001 for the others, so a duration
// of 0 can mark an unknown rate.
constexpr VideoRateRow cVideoRateData[] = {
    {0, 0, 0},    {1, 15000, 1001},   {2, 15, 1},   {3, 24000, 1001},  {4, 24, 1},
    {5, 25, 1},   {6, 30000, 1001},   {7, 30, 1},   {8, 48000, 1001},  {9, 48, 1},
    {10, 50, 1},  {11, 60000, 1001},  {12, 60, 1},  {13, 96000, 1001}, {14, 96, 1},
    {15, 100, 1}, {16, 120000, 1001}, {17, 120, 1},
};

// Rates come as a 1001 form and a whole form from 74.25 MHz up: ids 3 and 4 are 74250000000/1001
// (about 74175824) and 74250000. Row 0 is the placeholder that CheckPixelRate refuses.
constexpr PixelRateRow cPixelRateData[] = {
    {0, 0, 0},         {1, 13500000, 1},        {2, 27000000, 1},  {3, 74250000000, 1001},
    {4, 74250000, 1},  {5, 148500000000, 1001}, {6, 148500000, 1}, {7, 297000000000, 1001},
    {8, 297000000, 1},
};

// Windows for rates that arrive as floating point. 24000/1001 is about 23.976 and falls in the
// first, 24.0 in the second; their shared bound 23.99 belongs to neither. The windows do not
// overlap, so their order does not affect the result. They begin at 23.976: the two slower rates
// of cVideoRateData, 15000/1001 and 15, have no window and do not convert back.
constexpr RateWindow cVideoRateWindows[] = {
    {23.97, 23.99, VLK4_VideoRate_2398},    {23.99, 24.01, VLK4_VideoRate_2400},
    {24.99, 25.01, VLK4_VideoRate_2500},    {29.96, 29.98, VLK4_VideoRate_2997},
    {29.99, 30.01, VLK4_VideoRate_3000},    {47.94, 47.96, VLK4_VideoRate_4795},
    {47.99, 48.01, VLK4_VideoRate_4800},    {49.99, 50.01, VLK4_VideoRate_5000},
    {59.93, 59.95, VLK4_VideoRate_5994},    {59.99, 60.01, VLK4_VideoRate_6000},
    {95.89, 95.91, VLK4_VideoRate_9590},    {95.99, 96.01, VLK4_VideoRate_9600},
    {99.99, 100.01, VLK4_VideoRate_10000},  {119.87, 119.89, VLK4_VideoRate_11988},
    {119.99, 120.01, VLK4_VideoRate_12000},
};

// Each window is 20000 Hz wide, far less than the distance between a whole rate and its 1001 form,
// which is about 74176 Hz at 74.25 MHz. So 74250000000/1001, about 74175824, lands between
// 74170000 and 74190000 and cannot be taken for 74250000.
constexpr RateWindow cPixelRateWindows[] = {
    {13490000.0, 13510000.0, VLK4_PixelRate_13_5},         {26990000.0, 27010000.0, VLK4_PixelRate_27},
    {74170000.0, 74190000.0, VLK4_PixelRate_74_25_1001},   {74240000.0, 74260000.0, VLK4_PixelRate_74_25},
    {148340000.0, 148360000.0, VLK4_PixelRate_148_5_1001}, {148490000.0, 148510000.0, VLK4_PixelRate_148_5},
    {296690000.0, 296710000.0, VLK4_PixelRate_297_1001},   {296990000.0, 297010000.0, VLK4_PixelRate_297},
};

// Single-channel 1080 formats and their four-channel counterparts.
constexpr FormatPair cVideoFormatPairs[] = {
    {VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoFormat_3840x2160psf_2398_Quad},
    {VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoFormat_3840x2160psf_2400_Quad},
    {VLK4_VideoFormat_1920x1080psf_2500, VLK4_VideoFormat_3840x2160psf_2500_Quad},
    {VLK4_VideoFormat_1920x1080psf_2997, VLK4_VideoFormat_3840x2160psf_2997_Quad},
    {VLK4_VideoFormat_1920x1080psf_3000, VLK4_VideoFormat_3840x2160psf_3000_Quad},
    {VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoFormat_3840x2160p_2398_Quad},
    {VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoFormat_3840x2160p_2400_Quad},
    {VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoFormat_3840x2160p_2500_Quad},
    {VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoFormat_3840x2160p_2997_Quad},
    {VLK4_VideoFormat_1920x1080p_3000, VLK4_VideoFormat_3840x2160p_3000_Quad},
    {VLK4_VideoFormat_1920x1080p_4795, VLK4_VideoFormat_3840x2160p_4795_Quad},
    {VLK4_VideoFormat_1920x1080p_4800, VLK4_VideoFormat_3840x2160p_4800_Quad},
    {VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_3840x2160p_5000_Quad},
    {VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoFormat_3840x2160p_5994_Quad},
    {VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoFormat_3840x2160p_6000_Quad},
    {VLK4_VideoFormat_2048x1080psf_2398, VLK4_VideoFormat_4096x2160psf_2398_Quad},
    {VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoFormat_4096x2160psf_2400_Quad},
    {VLK4_VideoFormat_2048x1080psf_2500, VLK4_VideoFormat_4096x2160psf_2500_Quad},
    {VLK4_VideoFormat_2048x1080psf_2997, VLK4_VideoFormat_4096x2160psf_2997_Quad},
    {VLK4_VideoFormat_2048x1080psf_3000, VLK4_VideoFormat_4096x2160psf_3000_Quad},
    {VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoFormat_4096x2160p_2398_Quad},
    {VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoFormat_4096x2160p_2400_Quad},
    {VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoFormat_4096x2160p_2500_Quad},
    {VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoFormat_4096x2160p_2997_Quad},
    {VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoFormat_4096x2160p_3000_Quad},
    {VLK4_VideoFormat_2048x1080p_4795, VLK4_VideoFormat_4096x2160p_4795_Quad},
    {VLK4_VideoFormat_2048x1080p_4800, VLK4_VideoFormat_4096x2160p_4800_Quad},
    {VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoFormat_4096x2160p_5000_Quad},
    {VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoFormat_4096x2160p_5994_Quad},
    {VLK4_VideoFormat_2048x1080p_6000, VLK4_VideoFormat_4096x2160p_6000_Quad},
};

// 2048- and 4096-wide formats and the 1920- and 3840-wide formats of the same height, rate, scan and
// channel layout.
constexpr FormatPair cVideoFormatCrop[] = {
    {VLK4_VideoFormat_2048x1080i_2500, VLK4_VideoFormat_1920x1080i_2500},
    {VLK4_VideoFormat_2048x1080i_2997, VLK4_VideoFormat_1920x1080i_2997},
    {VLK4_VideoFormat_2048x1080i_3000, VLK4_VideoFormat_1920x1080i_3000},
    {VLK4_VideoFormat_2048x1080psf_2398, VLK4_VideoFormat_1920x1080psf_2398},
    {VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoFormat_1920x1080psf_2400},
    {VLK4_VideoFormat_2048x1080psf_2500, VLK4_VideoFormat_1920x1080psf_2500},
    {VLK4_VideoFormat_2048x1080psf_2997, VLK4_VideoFormat_1920x1080psf_2997},
    {VLK4_VideoFormat_2048x1080psf_3000, VLK4_VideoFormat_1920x1080psf_3000},
    {VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoFormat_1920x1080p_2398},
    {VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoFormat_1920x1080p_2400},
    {VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoFormat_1920x1080p_2500},
    {VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoFormat_1920x1080p_2997},
    {VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoFormat_1920x1080p_3000},
    {VLK4_VideoFormat_2048x1080p_4795, VLK4_VideoFormat_1920x1080p_4795},
    {VLK4_VideoFormat_2048x1080p_4800, VLK4_VideoFormat_1920x1080p_4800},
    {VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoFormat_1920x1080p_5000},
    {VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoFormat_1920x1080p_5994},
    {VLK4_VideoFormat_2048x1080p_6000, VLK4_VideoFormat_1920x1080p_6000},
    {VLK4_VideoFormat_4096x2160psf_2398_Quad, VLK4_VideoFormat_3840x2160psf_2398_Quad},
    {VLK4_VideoFormat_4096x2160psf_2400_Quad, VLK4_VideoFormat_3840x2160psf_2400_Quad},
    {VLK4_VideoFormat_4096x2160psf_2500_Quad, VLK4_VideoFormat_3840x2160psf_2500_Quad},
    {VLK4_VideoFormat_4096x2160psf_2997_Quad, VLK4_VideoFormat_3840x2160psf_2997_Quad},
    {VLK4_VideoFormat_4096x2160psf_3000_Quad, VLK4_VideoFormat_3840x2160psf_3000_Quad},
    {VLK4_VideoFormat_4096x2160p_2398_Quad, VLK4_VideoFormat_3840x2160p_2398_Quad},
    {VLK4_VideoFormat_4096x2160p_2400_Quad, VLK4_VideoFormat_3840x2160p_2400_Quad},
    {VLK4_VideoFormat_4096x2160p_2500_Quad, VLK4_VideoFormat_3840x2160p_2500_Quad},
    {VLK4_VideoFormat_4096x2160p_2997_Quad, VLK4_VideoFormat_3840x2160p_2997_Quad},
    {VLK4_VideoFormat_4096x2160p_3000_Quad, VLK4_VideoFormat_3840x2160p_3000_Quad},
    {VLK4_VideoFormat_4096x2160p_4795_Quad, VLK4_VideoFormat_3840x2160p_4795_Quad},
    {VLK4_VideoFormat_4096x2160p_4800_Quad, VLK4_VideoFormat_3840x2160p_4800_Quad},
    {VLK4_VideoFormat_4096x2160p_5000_Quad, VLK4_VideoFormat_3840x2160p_5000_Quad},
    {VLK4_VideoFormat_4096x2160p_5994_Quad, VLK4_VideoFormat_3840x2160p_5994_Quad},
    {VLK4_VideoFormat_4096x2160p_6000_Quad, VLK4_VideoFormat_3840x2160p_6000_Quad},
    {VLK4_VideoFormat_4096x2160p_2398_SID, VLK4_VideoFormat_3840x2160p_2398_SID},
    {VLK4_VideoFormat_4096x2160p_2400_SID, VLK4_VideoFormat_3840x2160p_2400_SID},
    {VLK4_VideoFormat_4096x2160p_2500_SID, VLK4_VideoFormat_3840x2160p_2500_SID},
    {VLK4_VideoFormat_4096x2160p_2997_SID, VLK4_VideoFormat_3840x2160p_2997_SID},
    {VLK4_VideoFormat_4096x2160p_3000_SID, VLK4_VideoFormat_3840x2160p_3000_SID},
    {VLK4_VideoFormat_4096x2160p_2398_Int, VLK4_VideoFormat_3840x2160p_2398_Int},
    {VLK4_VideoFormat_4096x2160p_2400_Int, VLK4_VideoFormat_3840x2160p_2400_Int},
    {VLK4_VideoFormat_4096x2160p_2500_Int, VLK4_VideoFormat_3840x2160p_2500_Int},
    {VLK4_VideoFormat_4096x2160p_2997_Int, VLK4_VideoFormat_3840x2160p_2997_Int},
    {VLK4_VideoFormat_4096x2160p_3000_Int, VLK4_VideoFormat_3840x2160p_3000_Int},
    {VLK4_VideoFormat_4096x2160p_2398_HDMI, VLK4_VideoFormat_3840x2160p_2398_HDMI},
    {VLK4_VideoFormat_4096x2160p_2400_HDMI, VLK4_VideoFormat_3840x2160p_2400_HDMI},
    {VLK4_VideoFormat_4096x2160p_2500_HDMI, VLK4_VideoFormat_3840x2160p_2500_HDMI},
    {VLK4_VideoFormat_4096x2160p_2997_HDMI, VLK4_VideoFormat_3840x2160p_2997_HDMI},
    {VLK4_VideoFormat_4096x2160p_3000_HDMI, VLK4_VideoFormat_3840x2160p_3000_HDMI},
    {VLK4_VideoFormat_4096x2160p_2398_VxFrm, VLK4_VideoFormat_3840x2160p_2398_VxFrm},
    {VLK4_VideoFormat_4096x2160p_2400_VxFrm, VLK4_VideoFormat_3840x2160p_2400_VxFrm},
    {VLK4_VideoFormat_4096x2160p_2500_VxFrm, VLK4_VideoFormat_3840x2160p_2500_VxFrm},
    {VLK4_VideoFormat_4096x2160p_2997_VxFrm, VLK4_VideoFormat_3840x2160p_2997_VxFrm},
    {VLK4_VideoFormat_4096x2160p_3000_VxFrm, VLK4_VideoFormat_3840x2160p_3000_VxFrm},
    {VLK4_VideoFormat_4096x2160p_4795_VxFrm, VLK4_VideoFormat_3840x2160p_4795_VxFrm},
    {VLK4_VideoFormat_4096x2160p_4800_VxFrm, VLK4_VideoFormat_3840x2160p_4800_VxFrm},
    {VLK4_VideoFormat_4096x2160p_5000_VxFrm, VLK4_VideoFormat_3840x2160p_5000_VxFrm},
    {VLK4_VideoFormat_4096x2160p_5994_VxFrm, VLK4_VideoFormat_3840x2160p_5994_VxFrm},
    {VLK4_VideoFormat_4096x2160p_6000_VxFrm, VLK4_VideoFormat_3840x2160p_6000_VxFrm},
};

// Quad formats at up to 30 frames and the HDMI 4K formats.
constexpr FormatPair cVideoFormat4KHDMI[] = {
    {VLK4_VideoFormat_3840x2160p_2398_Quad, VLK4_VideoFormat_3840x2160p_2398_HDMI},
    {VLK4_VideoFormat_3840x2160p_2400_Quad, VLK4_VideoFormat_3840x2160p_2400_HDMI},
    {VLK4_VideoFormat_3840x2160p_2500_Quad, VLK4_VideoFormat_3840x2160p_2500_HDMI},
    {VLK4_VideoFormat_3840x2160p_2997_Quad, VLK4_VideoFormat_3840x2160p_2997_HDMI},
    {VLK4_VideoFormat_3840x2160p_3000_Quad, VLK4_VideoFormat_3840x2160p_3000_HDMI},
    {VLK4_VideoFormat_4096x2160p_2398_Quad, VLK4_VideoFormat_4096x2160p_2398_HDMI},
    {VLK4_VideoFormat_4096x2160p_2400_Quad, VLK4_VideoFormat_4096x2160p_2400_HDMI},
    {VLK4_VideoFormat_4096x2160p_2500_Quad, VLK4_VideoFormat_4096x2160p_2500_HDMI},
    {VLK4_VideoFormat_4096x2160p_2997_Quad, VLK4_VideoFormat_4096x2160p_2997_HDMI},
    {VLK4_VideoFormat_4096x2160p_3000_Quad, VLK4_VideoFormat_4096x2160p_3000_HDMI},
};

// Quad formats at 47.95 frames and more and the HDMI 4K formats at half their rate.
constexpr FormatPair cVideoFormat4KHDMIHalf[] = {
    {VLK4_VideoFormat_3840x2160p_4795_Quad, VLK4_VideoFormat_3840x2160p_2398_HDMI},
    {VLK4_VideoFormat_3840x2160p_4800_Quad, VLK4_VideoFormat_3840x2160p_2400_HDMI},
    {VLK4_VideoFormat_3840x2160p_5000_Quad, VLK4_VideoFormat_3840x2160p_2500_HDMI},
    {VLK4_VideoFormat_3840x2160p_5994_Quad, VLK4_VideoFormat_3840x2160p_2997_HDMI},
    {VLK4_VideoFormat_3840x2160p_6000_Quad, VLK4_VideoFormat_3840x2160p_3000_HDMI},
    {VLK4_VideoFormat_4096x2160p_4795_Quad, VLK4_VideoFormat_4096x2160p_2398_HDMI},
    {VLK4_VideoFormat_4096x2160p_4800_Quad, VLK4_VideoFormat_4096x2160p_2400_HDMI},
    {VLK4_VideoFormat_4096x2160p_5000_Quad, VLK4_VideoFormat_4096x2160p_2500_HDMI},
    {VLK4_VideoFormat_4096x2160p_5994_Quad, VLK4_VideoFormat_4096x2160p_2997_HDMI},
    {VLK4_VideoFormat_4096x2160p_6000_Quad, VLK4_VideoFormat_4096x2160p_3000_HDMI},
};

// True if row i of the table has id i throughout. It is constexpr so that the assertions below can
// run it in the build, and it deduces N from the array, so a table that grows is still checked to
// its end.
template <typename Row, size_t N> constexpr bool EveryRowCarriesItsIndex(const Row (&table)[N])
{
    for (size_t i = 0; i < N; ++i)
    {
        // The loop index is unsigned and the id signed, so the cast keeps the comparison within
        // one type.
        if (table[i].id != static_cast<int32_t>(i))
        {
            return false;
        }
    }
    return true;
}

// The row counts must match the enumeration counts because the range checks use the count while
// the reads use the table. With a value added to an enumeration but no row, an in-range id would
// read past the end.
static_assert(sizeof(cFormatData) / sizeof(cFormatData[0]) == cVLK4VideoFormatCount);
static_assert(sizeof(cVideoRateData) / sizeof(cVideoRateData[0]) == cVLK4VideoRateCount);
static_assert(sizeof(cPixelRateData) / sizeof(cPixelRateData[0]) == cVLK4PixelRateCount);
// Equal counts do not catch two swapped rows; these assertions do. They compare ids only, so a
// wrong width or rate in the right row still builds.
static_assert(EveryRowCarriesItsIndex(cFormatData));
static_assert(EveryRowCarriesItsIndex(cVideoRateData));
static_assert(EveryRowCarriesItsIndex(cPixelRateData));
// The pair tables have no ids to test, so their sizes are pinned instead. Adding or dropping a
// pair on purpose means updating the number here as well.
static_assert(sizeof(cVideoFormatPairs) / sizeof(FormatPair) == 30);
static_assert(sizeof(cVideoFormatCrop) / sizeof(FormatPair) == 58);
static_assert(sizeof(cVideoFormat4KHDMI) / sizeof(FormatPair) == 10);
static_assert(sizeof(cVideoFormat4KHDMIHalf) / sizeof(FormatPair) == 10);

// Gate for the reads of cFormatData by format. It refuses 0 although row 0 exists, so the
// placeholder's columns never reach a caller as if they belonged to a format.
bool CheckVideoFormat(VLK4VideoFormat format)
{
    // Has to come before the row is read, since the format is used as the array index just below.
    if (format < 1 || format >= cVLK4VideoFormatCount)
    {
        return false;
    }
    // Hands over the requested id and the id in the row, with the place and a message. The static
    // assertions above already make the two equal for a format in range.
    return VLK4TableRowCheck::RowMatches(format, cFormatData[format].id, __FILE__, __LINE__,
                                         "VLK4VideoFormatInfo::CheckVideoFormat - bad video format");
}

// The same gate for cVideoRateData: ids from 1 to the last row pass, and 0 is refused. The scale
// and duration lookups turn a refusal into 0.
bool CheckVideoRate(VLK4VideoRate rate)
{
    if (rate < 1 || rate >= cVLK4VideoRateCount)
    {
        return false;
    }
    return VLK4TableRowCheck::RowMatches(rate, cVideoRateData[rate].id, __FILE__, __LINE__,
                                         "VLK4VideoFormatInfo::CheckVideoRate - bad video rate");
}

// The same gate for cPixelRateData. Keeping 0 out matters to ConvertPixelRateToTicksPerSecond,
// which takes a duration of 0 to mean that there is no such rate.
bool CheckPixelRate(VLK4PixelRate rate)
{
    if (rate < 1 || rate >= cVLK4PixelRateCount)
    {
        return false;
    }
    return VLK4TableRowCheck::RowMatches(rate, cPixelRateData[rate].id, __FILE__, __LINE__,
                                         "VLK4VideoFormatInfo::CheckPixelRate - bad pixel rate");
}

// The column of a valid format's row, 0 for any other format.
uint32_t FormatColumn(VLK4VideoFormat format, int32_t FormatRow::*column)
{
    // Row 0 holds 1 for the pixel start and for the channel count, yet the unknown format gives 0
    // for both, because this check returns before the table is read.
    if (!CheckVideoFormat(format))
    {
        return 0;
    }
    // The pointer to member picks the column, so the accessors below differ only in the field they
    // name and all treat a bad format alike.
    return static_cast<uint32_t>(cFormatData[format].*column);
}

// Linear search by the left-hand format, giving the first match or null. The pointer refers to a
// constant table, so it stays valid for the whole run and must not be freed.
template <size_t N> const FormatPair* FindFrom(const FormatPair (&pairs)[N], VLK4VideoFormat format)
{
    for (const FormatPair& pair : pairs)
    {
        if (pair.from == format)
        {
            return &pair;
        }
    }
    return nullptr;
}

// The reverse search, by the right-hand format. It is used on cVideoFormatPairs, where no
// right-hand format occurs twice, so the match is the only one.
template <size_t N> const FormatPair* FindTo(const FormatPair (&pairs)[N], VLK4VideoFormat format)
{
    for (const FormatPair& pair : pairs)
    {
        if (pair.to == format)
        {
            return &pair;
        }
    }
    return nullptr;
}

// For the mappings where having no counterpart must be visible to the caller: a format without a
// pair gives the unknown format. GetQuadFormat and GetSingleFormat do not use this, since they
// hand the input back instead.
template <size_t N> VLK4VideoFormat MapOrNone(const FormatPair (&pairs)[N], VLK4VideoFormat format)
{
    const FormatPair* pair = FindFrom(pairs, format);
    return pair != nullptr ? pair->to : VLK4_VideoFormat_Unknown;
}

// Gives the rate of the window that holds the value, or 0, the id of the placeholder row. A NaN
// fails both comparisons in every window and so gives 0 too.
template <size_t N> uint32_t FindWindow(const RateWindow (&windows)[N], double value)
{
    for (const RateWindow& window : windows)
    {
        if (value > window.low && value < window.high)
        {
            return window.rate;
        }
    }
    return 0;
}

} // namespace

// Width of the whole raster across the channels, 3840 for a Quad format. Like the other column
// getters it gives 0 for a format outside the table, so a caller that divides by the result has to
// test it.
uint32_t VLK4VideoFormatInfo::GetImageWidth(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::imageWidth);
}

// Every row holds 1, so the result is 1 for a valid format and 0 for any other.
uint32_t VLK4VideoFormatInfo::GetImagePixelStart(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::imagePixelStart);
}

// Height of the whole picture, both fields and all channels included: 1080 for 1920x1080i_2997 and
// 2160 for a 3840x2160 Quad format.
uint32_t VLK4VideoFormatInfo::GetImageHeight(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::imageHeight);
}

// Depends on how the frame is carried and not only on its size: 1920x1080 gives 21 for the i and
// psf formats but 42 for the p ones.
uint32_t VLK4VideoFormatInfo::GetImageField1LineStart(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::imageField1LineStart);
}

// 0 is a normal answer for a valid p format, which has one start only, so it cannot serve as a
// test for an invalid format. The psf formats do have a second start, 584 at 1080 lines.
uint32_t VLK4VideoFormatInfo::GetImageField2LineStart(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::imageField2LineStart);
}

// 0 for a bad format and also for valid formats without a tall raster, for example
// 3840x2160p_2398_SID. Test for 0 before using the tall line starts.
uint32_t VLK4VideoFormatInfo::GetTallHeight(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::tallHeight);
}

// Pairs with GetTallHeight as GetImageField1LineStart does with GetImageHeight. For 1280x720 it
// gives 6 against 26 for the image, the 20 lines by which 740 exceeds 720.
uint32_t VLK4VideoFormatInfo::GetTallField1LineStart(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::tallField1LineStart);
}

// 0 for p formats, and for rows without a tall raster. For 1920x1080i it gives 568, 16 lines
// before the image's 584.
uint32_t VLK4VideoFormatInfo::GetTallField2LineStart(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::tallField2LineStart);
}

// 1, 2 or 4 for a valid format and 0 for an invalid one, so comparing with 1 alone does not
// separate single-channel formats from bad input.
uint32_t VLK4VideoFormatInfo::GetNumberOfChannels(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::numberOfChannels);
}

// Follows the table row by row rather than the picture size: 1280x720p_5994 is an SDI format here
// and 1280x720p_2997 is not. An unknown format gives false.
bool VLK4VideoFormatInfo::IsSDIFormat(VLK4VideoFormat format)
{
    // The flag is a byte-wide boolean in a 32-bit column.
    return (FormatColumn(format, &FormatRow::sdi) & 0xFF) != 0;
}

// For Quad formats this is the standard of one channel: 3840x2160p_2398_Quad gives the same one as
// 1920x1080p_2398. The picture size therefore cannot be worked out from the standard alone.
VLK4VideoStandard VLK4VideoFormatInfo::GetVideoStandard(VLK4VideoFormat format)
{
    return static_cast<VLK4VideoStandard>(FormatColumn(format, &FormatRow::videoStandard));
}

// The result is a rate id, to be passed on to GetVideoRateScale and GetVideoRateDuration. Format
// 19, 1920x1080i_2997, gives id 6 and from there 30000 and 1001.
VLK4VideoRate VLK4VideoFormatInfo::GetFrameRate(VLK4VideoFormat format)
{
    return static_cast<VLK4VideoRate>(FormatColumn(format, &FormatRow::frameRate));
}

// For Quad formats this is the rate of a single channel. 3840x2160p_2500_Quad gives id 4, 74250000
// pixels per second, the same as 1920x1080p_2500, although the picture has four times the pixels.
VLK4PixelRate VLK4VideoFormatInfo::GetPixelRate(VLK4VideoFormat format)
{
    return static_cast<VLK4PixelRate>(FormatColumn(format, &FormatRow::pixelRate));
}

// The psf and p rows share one scan value, so the scan alone does not tell them apart; a nonzero
// field 2 line start does. Among the interlaced rows, 720x486i_2997 holds a different value from
// the rest.
VLK4VideoScan VLK4VideoFormatInfo::GetVideoScan(VLK4VideoFormat format)
{
    return static_cast<VLK4VideoScan>(FormatColumn(format, &FormatRow::videoScan));
}

// To be read together with GetNumberOfChannels, since formats with equal channel counts can have
// different maps. 0 means that the format is not in the table.
uint32_t VLK4VideoFormatInfo::GetVideoChannelMap(VLK4VideoFormat format)
{
    return FormatColumn(format, &FormatRow::channelMap);
}

// Numerator of the rate, meaningful only with GetVideoRateDuration. The check comes first in the
// expression because the rate is the array index.
uint32_t VLK4VideoFormatInfo::GetVideoRateScale(VLK4VideoRate rate)
{
    return CheckVideoRate(rate) ? static_cast<uint32_t>(cVideoRateData[rate].scale) : 0;
}

// 1 or 1001 for a known rate, and 0 for an unknown one, which the conversion to a frequency uses
// as its test.
uint32_t VLK4VideoFormatInfo::GetVideoRateDuration(VLK4VideoRate rate)
{
    return CheckVideoRate(rate) ? static_cast<uint32_t>(cVideoRateData[rate].duration) : 0;
}

// Finds the id for an exact pair of terms. Fractions are not reduced, so 30/1 is found but 60/2 is
// not, and 2997/100 is not taken for 30000/1001. For a rounded value, use
// ConvertTicksPerSecondToVideoRate.
VLK4VideoRate VLK4VideoFormatInfo::GetVideoRate(uint32_t scale, uint32_t duration)
{
    for (const VideoRateRow& row : cVideoRateData)
    {
        const VLK4VideoRate rate = static_cast<VLK4VideoRate>(row.id);
        // The check skips the placeholder row, so 0 and 0 match nothing and end in the unknown
        // rate.
        if (CheckVideoRate(rate) && static_cast<uint32_t>(row.scale) == scale &&
            static_cast<uint32_t>(row.duration) == duration)
        {
            return rate;
        }
    }
    return VLK4_VideoRate_Unknown;
}

// Divides in floating point, so 24000 and 1001 give about 23.976 where an integer division would
// give 23.
double VLK4VideoFormatInfo::ConvertVideoRateToTicksPerSecond(VLK4VideoRate rate)
{
    // The duration is fetched first because it also shows whether the rate is known: valid rows
    // have 1 or 1001.
    const uint32_t duration = GetVideoRateDuration(rate);
    // A rate the table does not hold has no frequency; 0/0 would hand the caller a NaN.
    if (duration == 0)
    {
        return 0.0;
    }
    return static_cast<double>(GetVideoRateScale(rate)) / static_cast<double>(duration);
}

// Undoes ConvertVideoRateToTicksPerSecond within a small tolerance, so 29.97 and 30000/1001 both
// give the 2997 rate. 29.985 lies between two windows and gives the unknown rate, as do 15 and
// 15000/1001.
VLK4VideoRate VLK4VideoFormatInfo::ConvertTicksPerSecondToVideoRate(double ticksPerSecond)
{
    return static_cast<VLK4VideoRate>(FindWindow(cVideoRateWindows, ticksPerSecond));
}

// The 64-bit result is needed for the 1001 rates, as 148500000000 does not fit in 32 bits. An
// unknown rate gives 0.
uint64_t VLK4VideoFormatInfo::GetPixelRateScale(VLK4PixelRate rate)
{
    return CheckPixelRate(rate) ? cPixelRateData[rate].scale : 0;
}

// Denominator for GetPixelRateScale: 1 or 1001, or 0 when the rate is not in the table.
uint64_t VLK4VideoFormatInfo::GetPixelRateDuration(VLK4PixelRate rate)
{
    return CheckPixelRate(rate) ? cPixelRateData[rate].duration : 0;
}

// Works like GetVideoRate, on exact and unreduced terms: 74250000 over 1 is found, 148500000 over
// 2 is not.
VLK4PixelRate VLK4VideoFormatInfo::GetPixelRate(uint64_t scale, uint64_t duration)
{
    for (const PixelRateRow& row : cPixelRateData)
    {
        const VLK4PixelRate rate = static_cast<VLK4PixelRate>(row.id);
        if (CheckPixelRate(rate) && row.scale == scale && row.duration == duration)
        {
            return rate;
        }
    }
    return VLK4_PixelRate_Unknown;
}

// Both terms are below 2 to the power 53 and convert to double without loss, so only the division
// rounds. 74250000000 / 1001 comes out at about 74175824.18.
double VLK4VideoFormatInfo::ConvertPixelRateToTicksPerSecond(VLK4PixelRate rate)
{
    const uint64_t duration = GetPixelRateDuration(rate);
    // Stops the division for a rate outside the table, as in the frame rate conversion.
    if (duration == 0)
    {
        return 0.0;
    }
    return static_cast<double>(GetPixelRateScale(rate)) / static_cast<double>(duration);
}

// Accepts a value less than 10000 Hz from a whole rate, so 148495000 gives 148.5 MHz. The windows
// of the 1001 rates are set on round bounds and are not centred on the exact value.
VLK4PixelRate VLK4VideoFormatInfo::ConvertTicksPerSecondToPixelRate(double ticksPerSecond)
{
    return static_cast<VLK4PixelRate>(FindWindow(cPixelRateWindows, ticksPerSecond));
}

// From the format of one channel to the four-channel picture: 1920x1080p_2500 gives
// 3840x2160p_2500_Quad. A format without a counterpart comes back unchanged, for example
// 1920x1080i_2500 or one that is already Quad, so the result is not certain to be a Quad format;
// isQuad tells.
VLK4VideoFormat VLK4VideoFormatInfo::GetQuadFormat(VLK4VideoFormat format)
{
    const FormatPair* pair = FindFrom(cVideoFormatPairs, format);
    return pair != nullptr ? pair->to : format;
}

// The inverse of GetQuadFormat on the same table, so a format that has a pair survives the trip
// there and back. Other four-channel formats, such as the SID ones, are not in the table and come
// back unchanged.
VLK4VideoFormat VLK4VideoFormatInfo::GetSingleFormat(VLK4VideoFormat format)
{
    const FormatPair* pair = FindTo(cVideoFormatPairs, format);
    return pair != nullptr ? pair->from : format;
}

// From 2048 or 4096 wide to 1920 or 3840 wide: 4096x2160p_2400_Quad gives 3840x2160p_2400_Quad. A
// format that already has the narrower width is not a source in the table and gives the unknown
// format, not itself.
VLK4VideoFormat VLK4VideoFormatInfo::GetCropFormat(VLK4VideoFormat format)
{
    return MapOrNone(cVideoFormatCrop, format);
}

// Covers the p Quad formats up to 30 frames. 3840x2160p_5994_Quad gives the unknown format here,
// and the psf Quad formats are absent as well, so the result has to be checked before use.
VLK4VideoFormat VLK4VideoFormatInfo::Get4KHDMIFormat(VLK4VideoFormat format)
{
    return MapOrNone(cVideoFormat4KHDMI, format);
}

// Takes up the faster Quad formats that Get4KHDMIFormat leaves out: 3840x2160p_5994_Quad gives
// 3840x2160p_2997_HDMI. No source format is in both tables, so at most one of the two functions
// finds a match.
VLK4VideoFormat VLK4VideoFormatInfo::Get4KHDMIHalfFormat(VLK4VideoFormat format)
{
    return MapOrNone(cVideoFormat4KHDMIHalf, format);
}

// Searches the SDI formats by picture size, rate and scan, and the lowest id wins. Since psf and p
// share a scan value, 1920x1080 at 2398 progressive gives 1920x1080psf_2398 (id 21), not
// 1920x1080p_2398 (id 26). In the same way the Quad formats come before the SID ones. Reordering
// the rows would change these answers.
VLK4VideoFormat VLK4VideoFormatInfo::GetVideoFormat(uint32_t width, uint32_t height, VLK4VideoRate rate,
                                                    VLK4VideoScan scan)
{
    for (const FormatRow& row : cFormatData)
    {
        const VLK4VideoFormat format = static_cast<VLK4VideoFormat>(row.id);
        // Leaves out the placeholder row and the formats not marked as SDI. 1280x720 at 2997
        // therefore finds nothing, even though the table has a row for it.
        if (!CheckVideoFormat(format) || (row.sdi & 0xFF) == 0)
        {
            continue;
        }
        // The columns are signed and the arguments unsigned; casting the columns keeps each
        // comparison between unsigned values.
        if (static_cast<uint32_t>(row.imageWidth) == width &&
            static_cast<uint32_t>(row.imageHeight) == height &&
            static_cast<uint32_t>(row.frameRate) == rate && static_cast<uint32_t>(row.videoScan) == scan)
        {
            return format;
        }
    }
    return VLK4_VideoFormat_Unknown;
}

// Searches by the standard of the row instead of its size, so the channel count is needed to
// separate a single picture from a Quad one. Standard 7 at rate 3 gives 1920x1080p_2398 for one
// channel, 3840x2160p_2398_VxFrm for two and 3840x2160p_2398_Quad for four; the SID row with the
// same three values comes later and is not reached.
VLK4VideoFormat VLK4VideoFormatInfo::GetVideoFormat(VLK4VideoStandard standard, VLK4VideoRate rate,
                                                    uint32_t channels)
{
    // Several families share a standard: the lowest wins, whether SDI or not.
    for (const FormatRow& row : cFormatData)
    {
        // No format check is made here. The placeholder row can match standard 0, rate 0 and one
        // channel, but its id is 0, the same answer as finding nothing.
        if (static_cast<uint32_t>(row.videoStandard) == standard &&
            static_cast<uint32_t>(row.frameRate) == rate &&
            static_cast<uint32_t>(row.numberOfChannels) == channels)
        {
            return static_cast<VLK4VideoFormat>(row.id);
        }
    }
    return VLK4_VideoFormat_Unknown;
}

// Judges by standard, which covers all 720-wide formats whatever their rate or scan.
bool VLK4VideoFormatInfo::isSD(VLK4VideoFormat format)
{
    // The test below is a range, so it relies on the SD standards lying next to each other in the
    // enumeration; a standard inserted between 486i and 576p would count as SD.
    const VLK4VideoStandard standard = GetVideoStandard(format);
    return standard >= VLK4_VideoStandard_486i && standard <= VLK4_VideoStandard_576p;
}

// True only for the formats that GetQuadFormat can produce. Having four channels is not enough:
// the SID, CbDeb and VxDeb formats give false, so use GetNumberOfChannels when the channel count
// is what matters.
bool VLK4VideoFormatInfo::isQuad(VLK4VideoFormat format)
{
    return FindTo(cVideoFormatPairs, format) != nullptr;
}

// The SID formats fill one unbroken run of ids, 89 to 98 in the table, and the comparison depends
// on that. Both bounds are valid formats, so unknown or out-of-range values give false without a
// separate check.
bool VLK4VideoFormatInfo::isSID(VLK4VideoFormat format)
{
    return format >= VLK4_VideoFormat_3840x2160p_2398_SID && format <= VLK4_VideoFormat_4096x2160p_3000_SID;
}
