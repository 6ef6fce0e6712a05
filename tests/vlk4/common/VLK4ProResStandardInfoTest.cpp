/*
 * Checks the tables that drive ProRes encoding: which standard a video format uses, how a frame's
 * slices are shared among four DCT engines, the frame sizes per quality, and the quantization
 * matrices. Values that follow no simple rule are listed in full, and each lookup is also asked
 * for arguments just outside its range, where it must answer 0, false or null. The matrices are
 * tested by derivation instead: header words are unpacked to weights in raster order, and the
 * encode words must be the reciprocals of those weights in scan order.
 */
#include "vlk4/common/VLK4ProResStandardInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace
{

// Lets the tests count through standards as numbers, including 0 and 11, which lie just outside
// the valid 1 to 10.
VLK4ProResStandard S(uint32_t value)
{
    return static_cast<VLK4ProResStandard>(value);
}

// The same for qualities, of which 1 to 5 are valid.
VLK4ProResQuality Q(uint32_t value)
{
    return static_cast<VLK4ProResQuality>(value);
}

// One engine's share of a frame for one standard. Engine and standard are the key and the rest are
// expected answers; a pair without a row expects 0 throughout.
struct SliceExpectation
{
    uint32_t engine;
    uint32_t standard;
    uint32_t memoryEnable;
    uint32_t startOnHalf;
    // For standard 9 engine 0 ends on a half slice and engine 2 starts on one: slices 2010 to 2024
    // lie in both ranges, so the two engines meet in the middle of that run.
    uint32_t endOnHalf;
    uint32_t startSlice;
    // The last slice is included in the range. For standard 1, slices 0 to 223 make the 224 that
    // GetNumSlices gives.
    uint32_t endSlice;
    uint32_t linePitch;
    // Distance from one run of slices to the engine's next. With one engine it equals the pitch.
    // In standards 9 and 10 engines side by side take alternate runs, so it is twice the pitch:
    // engine 0 takes slices 0 to 14 and then 30 to 44, while engine 1 takes 15 to 29.
    uint32_t lineIncrement;
    uint32_t field1Repeats;
};

// The rows of the four DCT engines that are not all zero.
const SliceExpectation cSlices[] = {
    {0, 1, 1, 0, 0, 0, 223, 7, 7, 13},       {0, 2, 1, 0, 0, 0, 251, 7, 7, 0},
    {0, 3, 1, 0, 0, 0, 449, 10, 10, 0},      {0, 4, 1, 0, 0, 0, 1019, 15, 15, 4},
    {0, 5, 1, 0, 0, 0, 1019, 15, 15, 8},     {0, 6, 1, 0, 0, 0, 1087, 16, 16, 8},
    {0, 7, 1, 0, 0, 0, 1019, 15, 15, 8},     {0, 8, 1, 0, 0, 0, 1087, 16, 16, 8},
    {0, 9, 1, 0, 1, 0, 2024, 15, 30, 0},     {1, 9, 1, 0, 1, 15, 2039, 15, 30, 0},
    {2, 9, 1, 1, 0, 2010, 4034, 15, 30, 0},  {3, 9, 1, 1, 0, 2025, 4049, 15, 30, 0},
    {0, 10, 1, 0, 1, 0, 2159, 16, 32, 0},    {1, 10, 1, 0, 1, 16, 2175, 16, 32, 0},
    {2, 10, 1, 1, 0, 2144, 4303, 16, 32, 0}, {3, 10, 1, 1, 0, 2160, 4319, 16, 32, 0},
};

// Expected sizes for one standard and quality.
struct Sizes
{
    uint32_t target;
    uint32_t maximum;
    uint32_t average;
    // A fifth of the average slice size, rounded down: 873 / 5 gives 174.
    uint32_t fifth;
};

// By standard 1 to 10, then quality Standard, HQ, LT, Proxy, 444.
const Sizes cSizes[10][5] = {
    {{172798, 194644, 873, 174},
     {260180, 292948, 1314, 262},
     {119745, 134959, 605, 121},
     {52129, 58891, 264, 52},
     {391252, 440404, 1976, 395}}, // standard 1
    {{201701, 227188, 906, 181},
     {303646, 341876, 1363, 272},
     {139806, 157556, 628, 125},
     {60920, 68809, 274, 54},
     {456564, 513908, 2050, 410}}, // standard 2
    {{302070, 340300, 671, 134},
     {454988, 512332, 1011, 202},
     {209228, 235852, 464, 92},
     {90899, 102732, 201, 40},
     {684364, 770380, 1520, 304}}, // standard 3
    {{603337, 679796, 591, 118},
     {909172, 1023860, 891, 178},
     {417652, 470900, 409, 81},
     {180994, 204660, 177, 35},
     {1367924, 1539956, 1341, 268}}, // standard 4
    {{603337, 679796, 591, 118},
     {909172, 1023860, 891, 178},
     {417652, 470900, 409, 81},
     {180994, 204660, 177, 35},
     {1367924, 1539956, 1341, 268}}, // standard 5
    {{690174, 777556, 634, 126},
     {1039700, 1170772, 955, 191},
     {475362, 535892, 436, 87},
     {205936, 232788, 189, 37},
     {1563988, 1760596, 1437, 287}}, // standard 6
    {{603337, 679796, 591, 118},
     {909172, 1023860, 891, 178},
     {417652, 470900, 409, 81},
     {180994, 204660, 177, 35},
     {1367924, 1539956, 1341, 268}}, // standard 7
    {{690174, 777556, 634, 126},
     {1039700, 1170772, 955, 191},
     {475362, 535892, 436, 87},
     {205936, 232788, 189, 37},
     {1563988, 1760596, 1437, 287}}, // standard 8
    {{2425028, 2732228, 598, 119},
     {3652007, 4112580, 901, 180},
     {1678645, 1892548, 414, 82},
     {724732, 819396, 178, 35},
     {5494297, 6185156, 1356, 271}}, // standard 9
    {{2586708, 2914388, 598, 119},
     {3897428, 4388948, 902, 180},
     {1789353, 2017364, 414, 82},
     {773545, 874580, 179, 35},
     {5863508, 6600788, 1357, 271}}, // standard 10
};

// The Standard quality's weights, luma and chroma alike, in raster order.
const std::array<uint32_t, 64> cStandardWeights = {
    4, 4,  5,  5,  6, 7, 7, 9, 4,  4,  5,  6,  7, 7, 9, 9,  5,  5,  6,  7,  7, 9,
    9, 10, 5,  5,  6, 7, 7, 9, 9,  10, 5,  6,  7, 7, 8, 9,  10, 12, 6,  7,  7, 8,
    9, 10, 12, 15, 6, 7, 7, 9, 10, 11, 14, 17, 7, 7, 9, 10, 11, 14, 17, 21,
};

// The raster positions of the zig-zag scan: along the anti-diagonals, alternating direction, starting
// rightwards from the corner.
std::vector<uint32_t> ZigZag()
{
    // Holds raster positions, row * 8 + column, in the order the scan visits them. It begins 0, 1,
    // 8, 16, 9, 2.
    std::vector<uint32_t> order;
    // Row and column add up to the same sum along an anti-diagonal, and in an 8 by 8 block the
    // sums run from 0 to 14.
    for (int sum = 0; sum <= 14; ++sum)
    {
        std::vector<uint32_t> diagonal;
        for (int row = 0; row < 8; ++row)
        {
            // The column follows from the sum and may fall outside the block: for sum 9, row 0
            // would need column 9 and is skipped. Rows are taken in rising order, so a diagonal is
            // first collected downwards.
            const int column = sum - row;
            if (column >= 0 && column < 8)
            {
                diagonal.push_back(static_cast<uint32_t>(row * 8 + column));
            }
        }
        // Even diagonals run upwards (row falling), odd ones downwards.
        if (sum % 2 == 0)
        {
            std::reverse(diagonal.begin(), diagonal.end());
        }
        order.insert(order.end(), diagonal.begin(), diagonal.end());
    }
    return order;
}

// Unpacks the 32 header words into 128 weights, four to a word with the first in the top byte.
// Weights 0 to 63 are luma and 64 to 127 chroma. The pointer is read unchecked, so it must not be
// null.
std::vector<uint32_t> HeaderWeights(const uint32_t* words)
{
    std::vector<uint32_t> weights;
    for (uint32_t i = 0; i < 128; ++i)
    {
        // For i = 5 this takes word 1 shifted right by 16, its second byte from the top.
        weights.push_back((words[i / 4] >> (24 - 8 * (i % 4))) & 0xFF);
    }
    return weights;
}

// Unpacks the 64 encode words into 128 values of 16 bits, two to a word. Even positions come from
// the high half and odd ones from the low half, luma before chroma as in HeaderWeights. The
// pointer must not be null.
std::vector<uint32_t> Reciprocals(const uint32_t* words)
{
    std::vector<uint32_t> values;
    for (uint32_t i = 0; i < 128; ++i)
    {
        values.push_back(i % 2 == 0 ? words[i / 2] >> 16 : words[i / 2] & 0xFFFF);
    }
    return values;
}

} // namespace

TEST(VLK4ProResStandardInfoTest, VideoFormatsToStandards)
{
    struct Range
    {
        uint32_t first;
        uint32_t last;
        uint32_t standard;
    };
    // The ranges include both ends and follow one another without a gap from 0 to 240, so formats
    // that have no ProRes standard are checked for 0 as well. A format moved to another standard
    // needs its range split here.
    const Range ranges[] = {
        {0, 3, 0},   {4, 4, 1},    {5, 7, 0},   {8, 8, 2},    {9, 14, 0},   {15, 17, 3}, {18, 25, 4},
        {26, 30, 5}, {31, 35, 7},  {36, 48, 6}, {49, 53, 8},  {54, 58, 0},  {59, 68, 9}, {69, 70, 0},
        {71, 73, 9}, {74, 83, 10}, {84, 85, 0}, {86, 88, 10}, {89, 240, 0},
    };
    for (const Range& range : ranges)
    {
        for (uint32_t format = range.first; format <= range.last; ++format)
        {
            EXPECT_EQ(VLK4ProResStandardInfo::GetProResStandard(static_cast<VLK4VideoFormat>(format)),
                      range.standard)
                << format;
        }
    }
}

TEST(VLK4ProResStandardInfoTest, RastersAndSlices)
{
    struct Raster
    {
        uint32_t slices;
        uint32_t width;
        uint32_t height;
    };
    // Listed from standard 1 on, hence the index standard - 1. Standards 4, 5 and 7 share one
    // raster, and so do 6 and 8.
    const Raster rasters[] = {{224, 720, 486},    {252, 720, 576},    {450, 1280, 720},   {1020, 1920, 1080},
                              {1020, 1920, 1080}, {1088, 2048, 1080}, {1020, 1920, 1080}, {1088, 2048, 1080},
                              {4050, 3840, 2160}, {4320, 4096, 2160}};
    for (uint32_t standard = 1; standard <= 10; ++standard)
    {
        const Raster& raster = rasters[standard - 1];
        EXPECT_EQ(VLK4ProResStandardInfo::GetNumSlices(S(standard)), raster.slices) << standard;
        EXPECT_EQ(VLK4ProResStandardInfo::GetRasterHSize(S(standard)), raster.width) << standard;
        EXPECT_EQ(VLK4ProResStandardInfo::GetRasterVSize(S(standard)), raster.height) << standard;
    }
    for (uint32_t standard : {0u, 11u})
    {
        EXPECT_EQ(VLK4ProResStandardInfo::GetNumSlices(S(standard)), 0u);
        EXPECT_EQ(VLK4ProResStandardInfo::GetRasterHSize(S(standard)), 0u);
        EXPECT_EQ(VLK4ProResStandardInfo::GetRasterVSize(S(standard)), 0u);
    }
}

TEST(VLK4ProResStandardInfoTest, EveryEngineEveryStandard)
{
    EXPECT_EQ(VLK4ProResStandardInfo::GetNumDCTEngines(), 4u);
    // Engine 4 is one past the last engine, and standards 0 and 11 lie on either side of the valid
    // ones. No row matches them, so the zeros set up below remain the expected answer.
    for (uint32_t engine = 0; engine <= 4; ++engine)
    {
        for (uint32_t standard = 0; standard <= 11; ++standard)
        {
            // Zeros are the default, which also covers engines 1 to 3 for standards 1 to 8, where
            // engine 0 takes the whole frame alone.
            SliceExpectation expected{engine, standard, 0, 0, 0, 0, 0, 0, 0, 0};
            for (const SliceExpectation& row : cSlices)
            {
                if (row.engine == engine && row.standard == standard)
                {
                    expected = row;
                }
            }
            SCOPED_TRACE(testing::Message() << "engine " << engine << " standard " << standard);
            EXPECT_EQ(VLK4ProResStandardInfo::GetMemoryEnable(engine, S(standard)),
                      expected.memoryEnable != 0);
            EXPECT_EQ(VLK4ProResStandardInfo::GetStartOnHalfSlice(engine, S(standard)),
                      expected.startOnHalf != 0);
            EXPECT_EQ(VLK4ProResStandardInfo::GetEndOnHalfSlice(engine, S(standard)),
                      expected.endOnHalf != 0);
            EXPECT_EQ(VLK4ProResStandardInfo::GetStartSliceNumber(engine, S(standard)), expected.startSlice);
            EXPECT_EQ(VLK4ProResStandardInfo::GetEndSliceNumber(engine, S(standard)), expected.endSlice);
            EXPECT_EQ(VLK4ProResStandardInfo::GetSliceLinePitch(engine, S(standard)), expected.linePitch);
            EXPECT_EQ(VLK4ProResStandardInfo::GetSliceLineIncrement(engine, S(standard)),
                      expected.lineIncrement);
            EXPECT_EQ(VLK4ProResStandardInfo::GetField1Repeats(engine, S(standard)), expected.field1Repeats);
        }
    }
    EXPECT_EQ(VLK4ProResStandardInfo::GetStartSliceNumber(2, S(9)), 2010u);
}

TEST(VLK4ProResStandardInfoTest, FrameSizesByStandardAndQuality)
{
    for (uint32_t standard = 0; standard <= 11; ++standard)
    {
        for (uint32_t quality = 0; quality <= 6; ++quality)
        {
            Sizes expected{0, 0, 0, 0};
            // The table starts at standard 1 and quality 1. The range check must come before the
            // indexing, since 0 would wrap round to a huge index and 11 or 6 would read past the
            // end.
            if (standard >= 1 && standard <= 10 && quality >= 1 && quality <= 5)
            {
                expected = cSizes[standard - 1][quality - 1];
            }
            SCOPED_TRACE(testing::Message() << "standard " << standard << " quality " << quality);
            EXPECT_EQ(VLK4ProResStandardInfo::GetTargetFrameSize(S(standard), Q(quality)), expected.target);
            EXPECT_EQ(VLK4ProResStandardInfo::GetMaximumFrameSize(S(standard), Q(quality)), expected.maximum);
            EXPECT_EQ(VLK4ProResStandardInfo::GetAverageSliceSize(S(standard), Q(quality)), expected.average);
            EXPECT_EQ(VLK4ProResStandardInfo::GetFifthSliceSize(S(standard), Q(quality)), expected.fifth);
        }
    }
    // A literal check that does not go through the table's indexing: standard 4 at the fifth
    // quality, 444.
    EXPECT_EQ(VLK4ProResStandardInfo::GetTargetFrameSize(S(4), Q(5)), 1367924u);
}

TEST(VLK4ProResStandardInfoTest, StandardHeaderMatrix)
{
    // The size counts words: 32 words of four weights make the 64 luma and 64 chroma weights.
    EXPECT_EQ(VLK4ProResStandardInfo::GetHeaderQuantizationMatrixSize(), 32u);
    const uint32_t* words = VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(VLK4_ProResQuality_Standard);
    // Stops the test before the words are read through a null pointer.
    ASSERT_NE(words, nullptr);
    // The first weights 4 4 5 5, the first in the top byte; luma's last row ends 14 17 21 and so does
    // chroma's.
    EXPECT_EQ(words[0], 0x04040505u);
    // The bytes are the weights 6 7 7 9, the second half of the first row.
    EXPECT_EQ(words[1], 0x06070709u);
    EXPECT_EQ(words[15], 0x0B0E1115u);
    EXPECT_EQ(words[16], 0x04040505u);
    EXPECT_EQ(words[31], 0x0B0E1115u);
    const std::vector<uint32_t> weights = HeaderWeights(words);
    for (uint32_t i = 0; i < 128; ++i)
    {
        // Luma and chroma use the same 64 weights in this quality, so the expected index wraps at
        // 64.
        EXPECT_EQ(weights[i], cStandardWeights[i % 64]) << i;
    }
}

TEST(VLK4ProResStandardInfoTest, StandardEncodeMatrixHoldsReciprocalsInScanOrder)
{
    // Twice the header's word count for the same 128 positions, because each reciprocal takes 16
    // bits instead of 8.
    EXPECT_EQ(VLK4ProResStandardInfo::GetEncodeQuantizationMatrixSize(), 64u);
    const uint32_t* progressive =
        VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(VLK4_ProResQuality_Standard, true);
    ASSERT_NE(progressive, nullptr);
    // Weights 4 and 4 at the first two zig-zag positions: 8192 each, the earlier in the high half.
    EXPECT_EQ(progressive[0], 0x20002000u);
    const std::vector<uint32_t> values = Reciprocals(progressive);
    const std::vector<uint32_t> zigzag = ZigZag();
    for (uint32_t i = 0; i < 128; ++i)
    {
        // A reciprocal is 32768 divided by the weight, rounded down: weight 4 gives 8192 and
        // weight 5 gives 6553. Position i of the encode matrix takes the weight found at raster
        // position zigzag[i].
        EXPECT_EQ(values[i], 32768u / cStandardWeights[zigzag[i % 64]]) << i;
    }
    // The last zig-zag position is the highest frequency, weight 21: 1560.
    EXPECT_EQ(values[63], 1560u);
    EXPECT_EQ(values[127], 1560u);
}

TEST(VLK4ProResStandardInfoTest, EveryEncodeMatrixIsItsHeaderInScanOrder)
{
    const std::vector<uint32_t> zigzag = ZigZag();
    // Only qualities 1 to 5 have matrices. The unpacking helpers read through the pointer
    // unchecked, so this range must not grow to include 0 or 6.
    for (uint32_t quality = 1; quality <= 5; ++quality)
    {
        SCOPED_TRACE(quality);
        const std::vector<uint32_t> weights =
            HeaderWeights(VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(Q(quality)));
        const std::vector<uint32_t> progressive =
            Reciprocals(VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(Q(quality), true));
        const std::vector<uint32_t> interlaced =
            Reciprocals(VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(Q(quality), false));
        std::vector<uint32_t> expectedMultiset;
        for (uint32_t i = 0; i < 128; ++i)
        {
            // The scan order covers a single block of 64, so chroma positions add 64 to reach
            // their own weights.
            const uint32_t block = i < 64 ? 0 : 64;
            EXPECT_EQ(progressive[i], 32768u / weights[block + zigzag[i % 64]]) << i;
            // Collected in raster order, since the sorted comparison below ignores order but still
            // counts repeated values.
            expectedMultiset.push_back(32768u / weights[i]);
        }
        // The interlaced scan visits every coefficient once, so it holds the same reciprocals, and it
        // walks down the first column before it moves right.
        std::vector<uint32_t> sortedInterlaced = interlaced;
        std::sort(sortedInterlaced.begin(), sortedInterlaced.end());
        std::sort(expectedMultiset.begin(), expectedMultiset.end());
        EXPECT_EQ(sortedInterlaced, expectedMultiset);
        // Raster positions 8 and 16 are the second and third rows of the first column.
        EXPECT_EQ(interlaced[1], 32768u / weights[8]);
        EXPECT_EQ(interlaced[2], 32768u / weights[16]);
    }
}

TEST(VLK4ProResStandardInfoTest, WeightsFollowTheQualities)
{
    const std::vector<uint32_t> standard =
        HeaderWeights(VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(VLK4_ProResQuality_Standard));
    const std::vector<uint32_t> hq =
        HeaderWeights(VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(VLK4_ProResQuality_HQ));
    const std::vector<uint32_t> lt =
        HeaderWeights(VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(VLK4_ProResQuality_LT));
    const std::vector<uint32_t> proxy =
        HeaderWeights(VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(VLK4_ProResQuality_Proxy));
    // HQ and 444 share one matrix.
    EXPECT_EQ(VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(VLK4_ProResQuality_HQ),
              VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(VLK4_ProResQuality_444));
    EXPECT_EQ(VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(VLK4_ProResQuality_HQ, false),
              VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(VLK4_ProResQuality_444, false));
    // The largest weights show how far apart the qualities lie: 7 for HQ against 63 for Proxy.
    EXPECT_EQ(*std::max_element(hq.begin(), hq.end()), 7u);
    EXPECT_EQ(*std::max_element(proxy.begin(), proxy.end()), 63u);
    for (uint32_t i = 0; i < 128; ++i)
    {
        // Row and column within the 8 by 8 block. The remainder by 64 makes chroma positions start
        // again at row 0; the column needs no such step because 64 is a multiple of 8.
        const uint32_t row = (i % 64) / 8;
        const uint32_t column = i % 8;
        // The upper left triangle, including the anti-diagonal from corner to corner, stays at the
        // lowest weight, 4. HQ weights rise only beyond it, towards the high frequencies.
        if (row + column < 8)
        {
            EXPECT_EQ(hq[i], 4u) << i;
        }
        EXPECT_GE(hq[i], 4u) << i;
        // Position by position, LT is never finer than Standard and Proxy never finer than LT, as
        // a larger weight means coarser quantization.
        EXPECT_LE(standard[i], lt[i]) << i;
        EXPECT_LE(lt[i], proxy[i]) << i;
    }
    EXPECT_EQ(proxy[63], 63u);
    EXPECT_EQ(32768u / 63u, 520u);
    // Zig-zag position 63 is also raster position 63, the last in the block, so Proxy's weight of
    // 63 there gives 32768 / 63 = 520.
    EXPECT_EQ(
        Reciprocals(VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(VLK4_ProResQuality_Proxy, true))[63],
        520u);
}

TEST(VLK4ProResStandardInfoTest, QualitiesOutsideTheRangeGiveNull)
{
    // 0 and 6 lie on either side of the valid qualities. A caller that takes its quality from
    // elsewhere has to test the pointer before reading the matrix.
    for (uint32_t quality : {0u, 6u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(VLK4ProResStandardInfo::GetHeaderQuantizationMatrix(Q(quality)), nullptr);
        EXPECT_EQ(VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(Q(quality), true), nullptr);
        EXPECT_EQ(VLK4ProResStandardInfo::GetEncodeQuantizationMatrix(Q(quality), false), nullptr);
    }
}
