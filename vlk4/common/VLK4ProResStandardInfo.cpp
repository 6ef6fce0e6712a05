/*
 * Gives the fixed numbers a ProRes encoder needs for a raster and a quality: slice ranges for four
 * DCT engines, frame and slice sizes, and packed quantisation matrices. GetProResStandard turns a
 * video format into the standard that the raster, slice and size lookups take, so it comes first.
 * Small helpers check the indexes, and a value out of range ends as 0, false or a null pointer.
 * The matrices are computed at compile time from weight tables and scan orders, and static_asserts
 * check the rows and scans, so nothing is built or changed at run time.
 */
#include "vlk4/common/VLK4ProResStandardInfo.h"

#include <array>
#include <cstddef>

namespace
{

constexpr uint32_t cEngines = 4;
// Holds 128 weights, 64 luma and 64 chroma, at four to a word.
constexpr uint32_t cHeaderWords = 32;
// Holds the same 128 weights as 16-bit reciprocals, two to a word.
constexpr uint32_t cEncodeWords = 64;

// Figures of a whole frame. The slice count is slice lines times slices per line: 1080 rows padded
// to 1088 make 68 lines of 16 rows, and at 15 slices each a 1920-wide frame has 1020.
struct EncodeRow
{
    int32_t id;
    int32_t numSlices;
    int32_t rasterWidth;
    int32_t rasterHeight;
};

// The share of one DCT engine in one standard. The end slice is part of the range: 0 to 449 covers
// the 450 slices of 720p.
struct SliceRow
{
    int32_t id;
    // 0 marks an engine that takes no part in the standard; the rest of its row is then 0 too,
    // apart from the id.
    uint8_t memoryEnable;
    uint8_t startOnHalfSlice;
    uint8_t endOnHalfSlice;
    int32_t startSlice;
    int32_t endSlice;
    int32_t sliceLinePitch;
    // Slices from the engine's start on one line to its start on the next. It equals the pitch
    // when the engine has whole lines, and is twice the pitch when two engines split each line, as
    // with 15 and 30 at 3840x2160.
    int32_t sliceLineIncrement;
    // Matches the lines needed to reach a multiple of 16: 1080 to 1088 gives 8, a 540-line field
    // to 544 gives 4, and a 243-line field to 256 gives 13.
    int32_t field1Repeats;
};

struct QualityRow
{
    int32_t id;
    int32_t targetFrameSize;
    int32_t maximumFrameSize;
    int32_t averageSliceSize;
    // A fifth of averageSliceSize rounded down, so the two change together: 591 / 5 gives 118.
    int32_t fifthSliceSize;
};

// Columns: id, slices, raster width, raster height.
constexpr EncodeRow cEncodeData[] = {
    {0, 0, 0, 0},          {1, 224, 720, 486},    {2, 252, 720, 576},     {3, 450, 1280, 720},
    {4, 1020, 1920, 1080}, {5, 1020, 1920, 1080}, {6, 1088, 2048, 1080},  {7, 1020, 1920, 1080},
    {8, 1088, 2048, 1080}, {9, 4050, 3840, 2160}, {10, 4320, 4096, 2160},
};

// One table per DCT engine, one row per standard. Columns: id, memory enable, start and end on a half
// slice, start and end slice, slice line pitch, slice line increment, field 1 repeats. The rasters up to
// 2K run on engine 0 alone; the 2160-line rasters split their slices over all four.
constexpr SliceRow cSliceDCT0[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},      {1, 1, 0, 0, 0, 223, 7, 7, 13},    {2, 1, 0, 0, 0, 251, 7, 7, 0},
    {3, 1, 0, 0, 0, 449, 10, 10, 0},  {4, 1, 0, 0, 0, 1019, 15, 15, 4},  {5, 1, 0, 0, 0, 1019, 15, 15, 8},
    {6, 1, 0, 0, 0, 1087, 16, 16, 8}, {7, 1, 0, 0, 0, 1019, 15, 15, 8},  {8, 1, 0, 0, 0, 1087, 16, 16, 8},
    {9, 1, 0, 1, 0, 2024, 15, 30, 0}, {10, 1, 0, 1, 0, 2159, 16, 32, 0},
};
// Engine 1 has the second half of each line in the upper part of the raster. At 3840x2160 it
// starts at slice 15, right after engine 0's 0 to 14, and its last line runs from 67 * 30 + 15 =
// 2025 to 2039.
constexpr SliceRow cSliceDCT1[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},       {1, 0, 0, 0, 0, 0, 0, 0, 0},        {2, 0, 0, 0, 0, 0, 0, 0, 0},
    {3, 0, 0, 0, 0, 0, 0, 0, 0},       {4, 0, 0, 0, 0, 0, 0, 0, 0},        {5, 0, 0, 0, 0, 0, 0, 0, 0},
    {6, 0, 0, 0, 0, 0, 0, 0, 0},       {7, 0, 0, 0, 0, 0, 0, 0, 0},        {8, 0, 0, 0, 0, 0, 0, 0, 0},
    {9, 1, 0, 1, 15, 2039, 15, 30, 0}, {10, 1, 0, 1, 16, 2175, 16, 32, 0},
};
constexpr SliceRow cSliceDCT2[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},         {1, 0, 0, 0, 0, 0, 0, 0, 0},          {2, 0, 0, 0, 0, 0, 0, 0, 0},
    {3, 0, 0, 0, 0, 0, 0, 0, 0},         {4, 0, 0, 0, 0, 0, 0, 0, 0},          {5, 0, 0, 0, 0, 0, 0, 0, 0},
    {6, 0, 0, 0, 0, 0, 0, 0, 0},         {7, 0, 0, 0, 0, 0, 0, 0, 0},          {8, 0, 0, 0, 0, 0, 0, 0, 0},
    {9, 1, 1, 0, 2010, 4034, 15, 30, 0}, {10, 1, 1, 0, 2144, 4303, 16, 32, 0},
};
// Engine 3 has the second half of each line in the lower part and so finishes the raster: 4049 is
// the last of 4050 slices, 4319 the last of 4320.
constexpr SliceRow cSliceDCT3[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},         {1, 0, 0, 0, 0, 0, 0, 0, 0},          {2, 0, 0, 0, 0, 0, 0, 0, 0},
    {3, 0, 0, 0, 0, 0, 0, 0, 0},         {4, 0, 0, 0, 0, 0, 0, 0, 0},          {5, 0, 0, 0, 0, 0, 0, 0, 0},
    {6, 0, 0, 0, 0, 0, 0, 0, 0},         {7, 0, 0, 0, 0, 0, 0, 0, 0},          {8, 0, 0, 0, 0, 0, 0, 0, 0},
    {9, 1, 1, 0, 2025, 4049, 15, 30, 0}, {10, 1, 1, 0, 2160, 4319, 16, 32, 0},
};
// Indexed by engine, then by standard. The pointers lose the table lengths, so the row counts are
// checked on the arrays themselves further down.
constexpr const SliceRow* cSliceData[cEngines] = {cSliceDCT0, cSliceDCT1, cSliceDCT2, cSliceDCT3};

// One table per quality, one row per standard. Columns: id, target and maximum frame size, average and
// fifth slice size, in bytes. Standards 4, 5 and 7 share their sizes, as do 6 and 8.
constexpr QualityRow cQualityStandard[] = {
    {0, 0, 0, 0, 0},
    {1, 172798, 194644, 873, 174},
    {2, 201701, 227188, 906, 181},
    {3, 302070, 340300, 671, 134},
    {4, 603337, 679796, 591, 118},
    {5, 603337, 679796, 591, 118},
    {6, 690174, 777556, 634, 126},
    {7, 603337, 679796, 591, 118},
    {8, 690174, 777556, 634, 126},
    {9, 2425028, 2732228, 598, 119},
    {10, 2586708, 2914388, 598, 119},
};
constexpr QualityRow cQualityHQ[] = {
    {0, 0, 0, 0, 0},
    {1, 260180, 292948, 1314, 262},
    {2, 303646, 341876, 1363, 272},
    {3, 454988, 512332, 1011, 202},
    {4, 909172, 1023860, 891, 178},
    {5, 909172, 1023860, 891, 178},
    {6, 1039700, 1170772, 955, 191},
    {7, 909172, 1023860, 891, 178},
    {8, 1039700, 1170772, 955, 191},
    {9, 3652007, 4112580, 901, 180},
    {10, 3897428, 4388948, 902, 180},
};
constexpr QualityRow cQualityLT[] = {
    {0, 0, 0, 0, 0},
    {1, 119745, 134959, 605, 121},
    {2, 139806, 157556, 628, 125},
    {3, 209228, 235852, 464, 92},
    {4, 417652, 470900, 409, 81},
    {5, 417652, 470900, 409, 81},
    {6, 475362, 535892, 436, 87},
    {7, 417652, 470900, 409, 81},
    {8, 475362, 535892, 436, 87},
    {9, 1678645, 1892548, 414, 82},
    {10, 1789353, 2017364, 414, 82},
};
constexpr QualityRow cQualityProxy[] = {
    {0, 0, 0, 0, 0},
    {1, 52129, 58891, 264, 52},
    {2, 60920, 68809, 274, 54},
    {3, 90899, 102732, 201, 40},
    {4, 180994, 204660, 177, 35},
    {5, 180994, 204660, 177, 35},
    {6, 205936, 232788, 189, 37},
    {7, 180994, 204660, 177, 35},
    {8, 205936, 232788, 189, 37},
    {9, 724732, 819396, 178, 35},
    {10, 773545, 874580, 179, 35},
};
constexpr QualityRow cQuality444[] = {
    {0, 0, 0, 0, 0},
    {1, 391252, 440404, 1976, 395},
    {2, 456564, 513908, 2050, 410},
    {3, 684364, 770380, 1520, 304},
    {4, 1367924, 1539956, 1341, 268},
    {5, 1367924, 1539956, 1341, 268},
    {6, 1563988, 1760596, 1437, 287},
    {7, 1367924, 1539956, 1341, 268},
    {8, 1563988, 1760596, 1437, 287},
    {9, 5494297, 6185156, 1356, 271},
    {10, 5863508, 6600788, 1357, 271},
};
// By quality: none, Standard, HQ, LT, Proxy, 444.
constexpr const QualityRow* cQualityData[cVLK4ProResQualityCount] = {
    nullptr, cQualityStandard, cQualityHQ, cQualityLT, cQualityProxy, cQuality444,
};

// Video formats first to last have the ProRes standard.
struct FormatRange
{
    uint32_t first;
    uint32_t last;
    VLK4ProResStandard standard;
};

// The ranges include both ends and do not overlap, so the order of the rows does not affect a
// lookup. Formats in the gaps, such as 54 to 58, have no standard.
constexpr FormatRange cFormatStandards[] = {
    {4, 4, VLK4_ProResStandard_486},         {8, 8, VLK4_ProResStandard_576},
    {15, 17, VLK4_ProResStandard_720p},      {18, 25, VLK4_ProResStandard_1080i},
    {26, 30, VLK4_ProResStandard_1080p},     {31, 35, VLK4_ProResStandard_1080p_High},
    {36, 48, VLK4_ProResStandard_2k1080},    {49, 53, VLK4_ProResStandard_2k1080p_High},
    {59, 68, VLK4_ProResStandard_3840x2160}, {71, 73, VLK4_ProResStandard_3840x2160},
    {74, 83, VLK4_ProResStandard_4096x2160}, {86, 88, VLK4_ProResStandard_4096x2160},
};

using Weights = std::array<uint8_t, 64>;

// Quantisation weights of one 8x8 block in raster order; luma and chroma share them. The weights grow
// toward the high frequencies, the more so the lower the quality.
constexpr Weights cWeightsStandard = {
    4, 4, 5, 5,  6,  7,  7,  9,  //
    4, 4, 5, 6,  7,  7,  9,  9,  //
    5, 5, 6, 7,  7,  9,  9,  10, //
    5, 5, 6, 7,  7,  9,  9,  10, //
    5, 6, 7, 7,  8,  9,  10, 12, //
    6, 7, 7, 8,  9,  10, 12, 15, //
    6, 7, 7, 9,  10, 11, 14, 17, //
    7, 7, 9, 10, 11, 14, 17, 21,
};
constexpr Weights cWeights444HQ = {
    4, 4, 4, 4, 4, 4, 4, 4, //
    4, 4, 4, 4, 4, 4, 4, 4, //
    4, 4, 4, 4, 4, 4, 4, 4, //
    4, 4, 4, 4, 4, 4, 4, 5, //
    4, 4, 4, 4, 4, 4, 5, 5, //
    4, 4, 4, 4, 4, 5, 5, 6, //
    4, 4, 4, 4, 5, 5, 6, 7, //
    4, 4, 4, 5, 5, 6, 7, 7,
};
constexpr Weights cWeightsLT = {
    4,  5,  6,  7,  9,  10, 11, 13, //
    5,  5,  7,  8,  10, 11, 13, 13, //
    6,  7,  8,  9,  11, 13, 13, 15, //
    7,  7,  9,  10, 13, 13, 15, 17, //
    7,  9,  10, 13, 13, 15, 17, 19, //
    9,  10, 13, 13, 15, 17, 19, 21, //
    9,  13, 13, 15, 17, 19, 21, 27, //
    13, 13, 15, 17, 19, 21, 27, 35,
};
// The weight 63 takes over most of the block; it gives the smallest reciprocal of all the tables,
// 32768 / 63 = 520.
constexpr Weights cWeightsProxy = {
    4,  7,  9,  11, 13, 14, 15, 63, //
    7,  7,  11, 12, 14, 15, 63, 63, //
    9,  11, 13, 14, 15, 63, 63, 63, //
    11, 11, 13, 14, 63, 63, 63, 63, //
    11, 13, 14, 63, 63, 63, 63, 63, //
    13, 14, 63, 63, 63, 63, 63, 63, //
    13, 63, 63, 63, 63, 63, 63, 63, //
    63, 63, 63, 63, 63, 63, 63, 63,
};

// Raster positions in the order the encoder visits the coefficients of a block.
using Scan = std::array<uint8_t, 64>;

constexpr Scan cScanProgressive = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};
// A field holds every other line, so its blocks carry more energy in the vertical frequencies: the scan
// walks down the columns first.
constexpr Scan cScanInterlaced = {
    0,  8,  16, 24, 1,  9,  2,  10, 17, 25, 32, 40, 48, 56, 57, 49, 41, 33, 26, 18, 3,  11,
    4,  12, 19, 27, 34, 42, 50, 58, 35, 43, 51, 59, 20, 28, 5,  13, 6,  14, 21, 29, 36, 44,
    52, 60, 37, 45, 53, 61, 22, 30, 7,  15, 23, 31, 38, 46, 54, 62, 39, 47, 55, 63,
};

// With 64 entries, each below 64 and none repeated, every position must occur exactly once. A
// repeated one would leave some coefficient's weight out of the encoder matrix.
constexpr bool IsPermutation(const Scan& scan)
{
    std::array<bool, 64> seen{};
    for (uint8_t position : scan)
    {
        // The range test comes first, so that seen is not indexed past its end.
        if (position >= 64 || seen[position])
        {
            return false;
        }
        seen[position] = true;
    }
    return true;
}
static_assert(IsPermutation(cScanProgressive));
static_assert(IsPermutation(cScanInterlaced));

using HeaderMatrix = std::array<uint32_t, cHeaderWords>;
using EncodeMatrix = std::array<uint32_t, cEncodeWords>;

// Luma then chroma, four weights to a word, the first in the top byte.
constexpr HeaderMatrix MakeHeader(const Weights& luma, const Weights& chroma)
{
    HeaderMatrix words{};
    for (uint32_t i = 0; i < 128; ++i)
    {
        const uint32_t weight = i < 64 ? luma[i] : chroma[i - 64];
        // The first weight of a word shifts by 24 and the fourth by 0: the Standard weights 4, 4,
        // 5, 5 become 0x04040505.
        words[i / 4] |= weight << (24 - 8 * (i % 4));
    }
    return words;
}

// Luma then chroma, each in scan order, two reciprocals to a word, the earlier in the high half.
constexpr EncodeMatrix MakeEncode(const Weights& luma, const Weights& chroma, const Scan& scan)
{
    EncodeMatrix words{};
    for (uint32_t i = 0; i < 128; ++i)
    {
        // The scan supplies the raster position, so the output follows the visiting order while
        // the weight tables stay in raster order.
        const uint32_t weight = i < 64 ? luma[scan[i]] : chroma[scan[i - 64]];
        // Integer division drops the fraction, so a weight of 5 gives 6553. A weight must not be
        // 0; from 1 up the result fits in 16 bits.
        const uint32_t reciprocal = 32768u / weight;
        // In the progressive Standard matrix, scan entries 2 and 3 are positions 8 and 16 with
        // weights 4 and 5, so word 1 joins 8192 and 6553 into 0x20001999.
        words[i / 2] |= reciprocal << (i % 2 == 0 ? 16 : 0);
    }
    return words;
}

constexpr HeaderMatrix cHeaderQuantStandard = MakeHeader(cWeightsStandard, cWeightsStandard);
constexpr HeaderMatrix cHeaderQuant444HQ = MakeHeader(cWeights444HQ, cWeights444HQ);
constexpr HeaderMatrix cHeaderQuantLT = MakeHeader(cWeightsLT, cWeightsLT);
constexpr HeaderMatrix cHeaderQuantProxy = MakeHeader(cWeightsProxy, cWeightsProxy);

// Only the encoder form depends on the scan, hence two matrices per weight table: i uses the
// interlaced scan, p the progressive one.
constexpr EncodeMatrix cEncodeQuantStandardi =
    MakeEncode(cWeightsStandard, cWeightsStandard, cScanInterlaced);
constexpr EncodeMatrix cEncodeQuantStandardp =
    MakeEncode(cWeightsStandard, cWeightsStandard, cScanProgressive);
constexpr EncodeMatrix cEncodeQuant444HQi = MakeEncode(cWeights444HQ, cWeights444HQ, cScanInterlaced);
constexpr EncodeMatrix cEncodeQuant444HQp = MakeEncode(cWeights444HQ, cWeights444HQ, cScanProgressive);
constexpr EncodeMatrix cEncodeQuantLTi = MakeEncode(cWeightsLT, cWeightsLT, cScanInterlaced);
constexpr EncodeMatrix cEncodeQuantLTp = MakeEncode(cWeightsLT, cWeightsLT, cScanProgressive);
constexpr EncodeMatrix cEncodeQuantProxyi = MakeEncode(cWeightsProxy, cWeightsProxy, cScanInterlaced);
constexpr EncodeMatrix cEncodeQuantProxyp = MakeEncode(cWeightsProxy, cWeightsProxy, cScanProgressive);

// By quality: none, Standard, HQ, LT, Proxy, 444.
constexpr const HeaderMatrix* cHeaderQuant[cVLK4ProResQualityCount] = {
    nullptr,         &cHeaderQuantStandard, &cHeaderQuant444HQ,
    &cHeaderQuantLT, &cHeaderQuantProxy,    &cHeaderQuant444HQ,
};
// Entry 0 is null, so a quality has to pass ValidQuality before its entry is dereferenced. HQ and
// 444 point to the same matrix.
constexpr const EncodeMatrix* cEncodeQuanti[cVLK4ProResQualityCount] = {
    nullptr,          &cEncodeQuantStandardi, &cEncodeQuant444HQi,
    &cEncodeQuantLTi, &cEncodeQuantProxyi,    &cEncodeQuant444HQi,
};
constexpr const EncodeMatrix* cEncodeQuantp[cVLK4ProResQualityCount] = {
    nullptr,          &cEncodeQuantStandardp, &cEncodeQuant444HQp,
    &cEncodeQuantLTp, &cEncodeQuantProxyp,    &cEncodeQuant444HQp,
};

// Taking the array by reference keeps its length N, which is compared with the number of
// standards, so a missing row stops the build just as a misplaced one does.
template <typename Row, size_t N> constexpr bool EveryRowCarriesItsIndex(const Row (&table)[N])
{
    for (size_t i = 0; i < N; ++i)
    {
        if (table[i].id != static_cast<int32_t>(i))
        {
            return false;
        }
    }
    return N == cVLK4ProResStandardCount;
}
// The tables are constant: their rows are checked once, here, rather than on every lookup.
static_assert(EveryRowCarriesItsIndex(cEncodeData));
static_assert(EveryRowCarriesItsIndex(cSliceDCT0));
static_assert(EveryRowCarriesItsIndex(cSliceDCT1));
static_assert(EveryRowCarriesItsIndex(cSliceDCT2));
static_assert(EveryRowCarriesItsIndex(cSliceDCT3));
static_assert(EveryRowCarriesItsIndex(cQualityStandard));
static_assert(EveryRowCarriesItsIndex(cQualityHQ));
static_assert(EveryRowCarriesItsIndex(cQualityLT));
static_assert(EveryRowCarriesItsIndex(cQualityProxy));
static_assert(EveryRowCarriesItsIndex(cQuality444));

bool ValidStandard(VLK4ProResStandard standard)
{
    return standard >= 1 && standard < cVLK4ProResStandardCount;
}

bool ValidQuality(VLK4ProResQuality quality)
{
    return quality >= 1 && quality < cVLK4ProResQualityCount;
}

// Null stands for an engine above 3 or a standard outside 1 to 10. An engine that is idle for a
// valid standard still has a row, filled with 0.
const SliceRow* Slice(uint32_t engine, VLK4ProResStandard standard)
{
    if (engine >= cEngines || !ValidStandard(standard))
    {
        return nullptr;
    }
    return &cSliceData[engine][standard];
}

// Both indexes are checked before either is used, because the table pointer for quality 0 is null.
const QualityRow* Quality(VLK4ProResStandard standard, VLK4ProResQuality quality)
{
    if (!ValidStandard(standard) || !ValidQuality(quality))
    {
        return nullptr;
    }
    return &cQualityData[quality][standard];
}

// A template because the flags are uint8_t and the other columns int32_t; Field is deduced from
// the member pointer passed in.
template <typename Field>
uint32_t SliceValue(uint32_t engine, VLK4ProResStandard standard, Field SliceRow::*column)
{
    const SliceRow* row = Slice(engine, standard);
    return row != nullptr ? static_cast<uint32_t>(row->*column) : 0;
}

uint32_t QualityValue(VLK4ProResStandard standard, VLK4ProResQuality quality, int32_t QualityRow::*column)
{
    const QualityRow* row = Quality(standard, quality);
    return row != nullptr ? static_cast<uint32_t>(row->*column) : 0;
}

uint32_t EncodeValue(VLK4ProResStandard standard, int32_t EncodeRow::*column)
{
    return ValidStandard(standard) ? static_cast<uint32_t>(cEncodeData[standard].*column) : 0;
}

} // namespace

VLK4ProResStandard VLK4ProResStandardInfo::GetProResStandard(VLK4VideoFormat format)
{
    for (const FormatRange& range : cFormatStandards)
    {
        if (format >= range.first && format <= range.last)
        {
            return range.standard;
        }
    }
    return VLK4_ProResStandard_Unknown;
}

uint32_t VLK4ProResStandardInfo::GetNumDCTEngines()
{
    return cEngines;
}

// Up to 2K only engine 0 answers true; on the two 2160-line rasters all four do.
bool VLK4ProResStandardInfo::GetMemoryEnable(uint32_t engine, VLK4ProResStandard standard)
{
    return SliceValue(engine, standard, &SliceRow::memoryEnable) != 0;
}

bool VLK4ProResStandardInfo::GetStartOnHalfSlice(uint32_t engine, VLK4ProResStandard standard)
{
    return SliceValue(engine, standard, &SliceRow::startOnHalfSlice) != 0;
}

bool VLK4ProResStandardInfo::GetEndOnHalfSlice(uint32_t engine, VLK4ProResStandard standard)
{
    return SliceValue(engine, standard, &SliceRow::endOnHalfSlice) != 0;
}

uint32_t VLK4ProResStandardInfo::GetStartSliceNumber(uint32_t engine, VLK4ProResStandard standard)
{
    return SliceValue(engine, standard, &SliceRow::startSlice);
}

// An idle engine answers 0 for both start and end, which reads like a range holding just slice 0;
// GetMemoryEnable tells the two apart.
uint32_t VLK4ProResStandardInfo::GetEndSliceNumber(uint32_t engine, VLK4ProResStandard standard)
{
    return SliceValue(engine, standard, &SliceRow::endSlice);
}

uint32_t VLK4ProResStandardInfo::GetSliceLinePitch(uint32_t engine, VLK4ProResStandard standard)
{
    return SliceValue(engine, standard, &SliceRow::sliceLinePitch);
}

// An engine's slices follow from taking GetSliceLinePitch slices at its start and stepping ahead
// by this amount up to its end: engine 1 at 4096x2160 takes 16 to 31, then 48 to 63.
uint32_t VLK4ProResStandardInfo::GetSliceLineIncrement(uint32_t engine, VLK4ProResStandard standard)
{
    return SliceValue(engine, standard, &SliceRow::sliceLineIncrement);
}

uint32_t VLK4ProResStandardInfo::GetField1Repeats(uint32_t engine, VLK4ProResStandard standard)
{
    return SliceValue(engine, standard, &SliceRow::field1Repeats);
}

uint32_t VLK4ProResStandardInfo::GetNumSlices(VLK4ProResStandard standard)
{
    return EncodeValue(standard, &EncodeRow::numSlices);
}

uint32_t VLK4ProResStandardInfo::GetRasterHSize(VLK4ProResStandard standard)
{
    return EncodeValue(standard, &EncodeRow::rasterWidth);
}

uint32_t VLK4ProResStandardInfo::GetRasterVSize(VLK4ProResStandard standard)
{
    return EncodeValue(standard, &EncodeRow::rasterHeight);
}

uint32_t VLK4ProResStandardInfo::GetTargetFrameSize(VLK4ProResStandard standard, VLK4ProResQuality quality)
{
    return QualityValue(standard, quality, &QualityRow::targetFrameSize);
}

uint32_t VLK4ProResStandardInfo::GetMaximumFrameSize(VLK4ProResStandard standard, VLK4ProResQuality quality)
{
    return QualityValue(standard, quality, &QualityRow::maximumFrameSize);
}

uint32_t VLK4ProResStandardInfo::GetAverageSliceSize(VLK4ProResStandard standard, VLK4ProResQuality quality)
{
    return QualityValue(standard, quality, &QualityRow::averageSliceSize);
}

uint32_t VLK4ProResStandardInfo::GetFifthSliceSize(VLK4ProResStandard standard, VLK4ProResQuality quality)
{
    return QualityValue(standard, quality, &QualityRow::fifthSliceSize);
}

uint32_t VLK4ProResStandardInfo::GetHeaderQuantizationMatrixSize()
{
    return cHeaderWords;
}

uint32_t VLK4ProResStandardInfo::GetEncodeQuantizationMatrixSize()
{
    return cEncodeWords;
}

// The result points to constant data that lasts as long as the program, so the caller must not
// free it. Its length is GetHeaderQuantizationMatrixSize, counted in 32-bit words and not in
// bytes.
const uint32_t* VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(VLK4ProResQuality quality)
{
    return ValidQuality(quality) ? cHeaderQuant[quality]->data() : nullptr;
}

// Both choices hold the same weights; progressive only selects the scan order in which the
// reciprocals are laid out.
const uint32_t* VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(VLK4ProResQuality quality,
                                                                    bool progressive)
{
    if (!ValidQuality(quality))
    {
        return nullptr;
    }
    return progressive ? cEncodeQuantp[quality]->data() : cEncodeQuanti[quality]->data();
}
