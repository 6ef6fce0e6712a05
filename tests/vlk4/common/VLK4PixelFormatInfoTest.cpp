/*
 * Checks the table that describes how each pixel format is packed in memory and which video
 * properties it has. An expected row per format is compared with the lookups, and the conversions
 * between pixels and bytes are then tested on values worked out from those rows. Pixels to bytes
 * rounds up to whole cadences and bytes to pixels rounds down, so a buffer sized one way holds its
 * pixels and a partial cadence never counts. Formats without a row or without a cadence must
 * answer 0.
 */
#include "vlk4/common/VLK4PixelFormatInfo.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// One format's expected answers. A cadence is a run of pixels that occupies a fixed number of
// bytes, such as 6 pixels in 16 bytes for format 1.
struct PixelExpectation
{
    uint32_t format;
    uint32_t pixelsPerCadenceWidth;
    uint32_t bytesPerCadenceWidth;
    // The pitch cadence may be longer than the width cadence: format 1 needs 16-byte runs across a
    // line but 128-byte steps from line to line. Where the two agree, width and pitch conversions
    // give the same bytes.
    uint32_t pixelsPerCadencePitch;
    uint32_t bytesPerCadencePitch;
    uint32_t components;
    // 1 is YUV601, 2 is YUV709 and 3 is RGB. The rows hold the value without the SD override, so 1
    // does not occur in them.
    uint32_t colorSpace;
    uint32_t sampling;
    // 1 stands for 8 bits, 2 for 10 and 3 for 12; the RGB16 row also carries 3.
    uint32_t bitDepth;
    // Equal to the format number up to 25. Format 26 has no counterpart and holds 0, so formats 27
    // to 30 map to one number lower, 26 to 29. From 31 on the value is 0 again.
    uint32_t ekvPixelFormat;
};

// Every format's row as the device documentation lists it.
const PixelExpectation cRows[] = {
    {1, 6, 16, 48, 128, 2, 2, 1, 2, 1},   // VLK4_PixelFormat_YCbCr10
    {2, 2, 4, 2, 4, 2, 2, 1, 1, 2},       // VLK4_PixelFormat_YCbCr8
    {3, 1, 4, 1, 4, 4, 3, 4, 1, 3},       // VLK4_PixelFormat_ARGB8
    {4, 1, 4, 1, 4, 4, 3, 4, 1, 4},       // VLK4_PixelFormat_RGBA8
    {5, 1, 4, 1, 4, 3, 3, 3, 2, 5},       // VLK4_PixelFormat_RGB10
    {6, 1, 4, 2, 4, 2, 2, 1, 1, 6},       // VLK4_PixelFormat_YUY28
    {7, 1, 4, 1, 4, 4, 3, 4, 1, 7},       // VLK4_PixelFormat_ABGR8
    {8, 1, 4, 1, 4, 3, 3, 3, 2, 8},       // VLK4_PixelFormat_RGB_DPX
    {9, 6, 16, 48, 128, 2, 2, 1, 2, 9},   // VLK4_PixelFormat_YCbCr_DPX
    {10, 2, 4, 2, 4, 2, 2, 1, 1, 10},     // VLK4_PixelFormat_DVCPRO
    {11, 2, 4, 2, 4, 2, 2, 1, 1, 11},     // VLK4_PixelFormat_QREZ
    {12, 2, 4, 2, 4, 2, 2, 1, 1, 12},     // VLK4_PixelFormat_HDV
    {13, 1, 3, 1, 3, 3, 3, 3, 1, 13},     // VLK4_PixelFormat_RGB8_PACK
    {14, 1, 3, 1, 3, 3, 3, 3, 1, 14},     // VLK4_PixelFormat_BGR8_PACK
    {15, 0, 0, 0, 0, 0, 2, 4, 2, 15},     // VLK4_PixelFormat_YCbCrA10
    {16, 1, 4, 1, 4, 3, 3, 3, 2, 16},     // VLK4_PixelFormat_RGB_DPX_LE
    {17, 16, 72, 16, 72, 3, 3, 3, 3, 17}, // VLK4_PixelFormat_RGB12
    {18, 0, 0, 0, 0, 2, 2, 1, 2, 18},     // VLK4_PixelFormat_PRORES
    {19, 0, 0, 0, 0, 2, 2, 1, 1, 19},     // VLK4_PixelFormat_PRORES_DVCPRO
    {20, 0, 0, 0, 0, 2, 2, 1, 1, 20},     // VLK4_PixelFormat_PRORES_HDV
    {21, 12, 15, 12, 15, 3, 3, 3, 2, 21}, // VLK4_PixelFormat_RGB10_PACK
    {22, 16, 72, 16, 72, 3, 2, 3, 3, 22}, // VLK4_PixelFormat_YCbCr12_444
    {23, 4, 12, 4, 12, 2, 2, 1, 3, 23},   // VLK4_PixelFormat_YCbCr12_422
    {24, 2, 12, 2, 12, 3, 3, 3, 3, 24},   // VLK4_PixelFormat_RGB16
    {25, 6, 16, 48, 128, 2, 2, 1, 2, 25}, // VLK4_PixelFormat_YCbCr10_4K_LQ
    {26, 6, 16, 48, 128, 2, 2, 1, 2, 0},  // VLK4_PixelFormat_YCbCr_DPX_4K_LQ
    {27, 3, 4, 3, 4, 1, 3, 5, 2, 26},     // VLK4_PixelFormat_Bayer10_DPX_LJ
    {28, 2, 4, 2, 4, 1, 3, 5, 3, 27},     // VLK4_PixelFormat_Bayer12_DPX_LJ
    {29, 6, 8, 6, 8, 1, 3, 5, 2, 28},     // VLK4_PixelFormat_Bayer10_HS
    {30, 2, 4, 2, 4, 1, 3, 5, 3, 29},     // VLK4_PixelFormat_Bayer12_HS
    {31, 16, 24, 16, 24, 1, 3, 5, 3, 0},  // VLK4_PixelFormat_Bayer12_PACK_HS
    {32, 6, 16, 6, 16, 2, 2, 1, 2, 0},    // VLK4_PixelFormat_YCbCr10_422_LJ
    {33, 4, 12, 4, 12, 2, 2, 1, 3, 0},    // VLK4_PixelFormat_YCbCr12_422_BE
    {34, 16, 24, 16, 24, 1, 3, 5, 3, 0},  // VLK4_PixelFormat_Bayer12_PACK_BE
};

// The cast lets the tests write formats as numbers and also pass numbers that no enumerator has.
VLK4PixelFormat P(uint32_t value)
{
    return static_cast<VLK4PixelFormat>(value);
}

} // namespace

TEST(VLK4PixelFormatInfoTest, EveryRowAnswersItsColumns)
{
    // Format 0 is the unknown format and has no row, hence one row fewer than the count.
    ASSERT_EQ(sizeof(cRows) / sizeof(cRows[0]), cVLK4PixelFormatCount - 1);
    for (size_t i = 0; i < sizeof(cRows) / sizeof(cRows[0]); ++i)
    {
        const PixelExpectation& row = cRows[i];
        // Row i must describe format i + 1, so a row that is missing, doubled or out of place
        // stops the test here instead of failing in every column after it.
        ASSERT_EQ(row.format, i + 1);
        const VLK4PixelFormat format = P(row.format);
        SCOPED_TRACE(row.format);
        EXPECT_EQ(VLK4PixelFormatInfo::GetPixelsPerCadenceWidth(format), row.pixelsPerCadenceWidth);
        EXPECT_EQ(VLK4PixelFormatInfo::GetBytesPerCadenceWidth(format), row.bytesPerCadenceWidth);
        EXPECT_EQ(VLK4PixelFormatInfo::GetPixelsPerCadencePitch(format), row.pixelsPerCadencePitch);
        EXPECT_EQ(VLK4PixelFormatInfo::GetBytesPerCadencePitch(format), row.bytesPerCadencePitch);
        EXPECT_EQ(VLK4PixelFormatInfo::GetComponentsPerPixel(format), row.components);
        EXPECT_EQ(VLK4PixelFormatInfo::GetVideoColorSpace(format, false), row.colorSpace);
        EXPECT_EQ(VLK4PixelFormatInfo::GetVideoSampling(format), row.sampling);
        EXPECT_EQ(VLK4PixelFormatInfo::GetVideoBitDepth(format), row.bitDepth);
        EXPECT_EQ(VLK4PixelFormatInfo::GetEKVPixelFormat(format), row.ekvPixelFormat);
        // With sd set only a YUV709 format changes, to YUV601.
        EXPECT_EQ(VLK4PixelFormatInfo::GetVideoColorSpace(format, true),
                  row.colorSpace == 2 ? 1u : row.colorSpace);
    }
}

TEST(VLK4PixelFormatInfoTest, FormatsOutsideTheTableGiveZero)
{
    // 0 is the unknown format and 35 the first number after the last row, so both edges of the
    // table are covered, along with numbers far outside it.
    for (uint32_t value : {0u, 35u, 36u, 1000u, 0xFFFFFFFFu})
    {
        const VLK4PixelFormat format = P(value);
        EXPECT_EQ(VLK4PixelFormatInfo::GetPixelsPerCadenceWidth(format), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::GetBytesPerCadencePitch(format), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::GetComponentsPerPixel(format), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::GetVideoColorSpace(format, true), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::GetVideoSampling(format), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::GetVideoBitDepth(format), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::GetEKVPixelFormat(format), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::ConvertPixelsToBytesWidth(format, 1920), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::ConvertBytesToPixelsPitch(format, 5120), 0u);
    }
}

// Bytes are found by rounding the pixels up to whole cadences and multiplying. For format 17, 17
// pixels need two cadences of 16, so 2 * 72 = 144 bytes. Zero pixels need zero bytes.
TEST(VLK4PixelFormatInfoTest, PixelsAndBytesByCadence)
{
    struct Case
    {
        uint32_t format;
        uint32_t pixels;
        uint32_t widthBytes;
        uint32_t pitchBytes;
    };
    // Worked by hand: whole cadences covering the pixels.
    const Case cases[] = {
        {1, 1920, 5120, 5120}, // 320 runs of 6 in 16 bytes; 40 of 48 in 128
        {1, 1921, 5136, 5248}, // 321 runs of 6; 41 of 48
        {1, 1, 16, 128},       {2, 1, 4, 4},       {6, 3, 12, 8}, // 1 pixel in 4 bytes across, 2 in 4 between
                                                                  // lines
        {13, 5, 15, 15},       {17, 17, 144, 144}, {21, 13, 30, 30}, {24, 3, 24, 24},
        {27, 4, 8, 8},         {29, 7, 16, 16},    {31, 1, 24, 24},  {1, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The trace names the format and pixel count, since the two checks below would otherwise
        // show bare byte counts.
        SCOPED_TRACE(testing::Message() << "format " << c.format << " pixels " << c.pixels);
        EXPECT_EQ(VLK4PixelFormatInfo::ConvertPixelsToBytesWidth(P(c.format), c.pixels), c.widthBytes);
        EXPECT_EQ(VLK4PixelFormatInfo::ConvertPixelsToBytesPitch(P(c.format), c.pixels), c.pitchBytes);
    }
    // The way back drops a partial cadence: 5130 / 16 gives 320 whole runs with 10 bytes left
    // over, and 320 * 6 = 1920 pixels. One byte short of a run, as with 15 below, gives none.
    EXPECT_EQ(VLK4PixelFormatInfo::ConvertBytesToPixelsWidth(P(1), 5130), 1920u);
    EXPECT_EQ(VLK4PixelFormatInfo::ConvertBytesToPixelsWidth(P(1), 15), 0u);
    // 5248 bytes would be 41 pitch cadences; one byte less leaves 40, and 40 * 48 = 1920.
    EXPECT_EQ(VLK4PixelFormatInfo::ConvertBytesToPixelsPitch(P(1), 5247), 1920u);
    EXPECT_EQ(VLK4PixelFormatInfo::ConvertBytesToPixelsPitch(P(6), 10), 4u);
    EXPECT_EQ(VLK4PixelFormatInfo::ConvertBytesToPixelsWidth(P(17), 143), 16u);
}

TEST(VLK4PixelFormatInfoTest, FormatsWithoutCadenceGiveZeroInsteadOfDividing)
{
    // These formats have rows with color and depth but zeros in the cadence columns. Dividing an
    // integer by such a zero is undefined in C++, so the conversions must return before they
    // divide.
    for (uint32_t value : {15u, 18u, 19u, 20u})
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(VLK4PixelFormatInfo::ConvertPixelsToBytesWidth(P(value), 1920), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::ConvertBytesToPixelsWidth(P(value), 5120), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::ConvertPixelsToBytesPitch(P(value), 1920), 0u);
        EXPECT_EQ(VLK4PixelFormatInfo::ConvertBytesToPixelsPitch(P(value), 5120), 0u);
    }
}

TEST(VLK4PixelFormatInfoTest, ColourSpaceOverrideForSD)
{
    // Ties the plain numbers of the row table to the enumerator names. The SD flag turns YUV709
    // into YUV601 and leaves RGB as it is.
    EXPECT_EQ(VLK4PixelFormatInfo::GetVideoColorSpace(P(2), true), VLK4_VideoColorSpace_YUV601);
    EXPECT_EQ(VLK4PixelFormatInfo::GetVideoColorSpace(P(2), false), VLK4_VideoColorSpace_YUV709);
    EXPECT_EQ(VLK4PixelFormatInfo::GetVideoColorSpace(P(3), true), VLK4_VideoColorSpace_RGB);
}

TEST(VLK4PixelFormatInfoTest, BaseServicesFormat)
{
    // Covers both edges of the shifted range by name: 26 and 31 have no counterpart, while 27 and
    // 30 are the first and last formats whose number drops by one.
    EXPECT_EQ(VLK4PixelFormatInfo::GetEKVPixelFormat(P(26)), EKV_PixelFormat_Unknown);
    EXPECT_EQ(VLK4PixelFormatInfo::GetEKVPixelFormat(P(27)), EKV_PixelFormat_Bayer10_DPX_LJ);
    EXPECT_EQ(VLK4PixelFormatInfo::GetEKVPixelFormat(P(30)), EKV_PixelFormat_Bayer12_Packed);
    EXPECT_EQ(VLK4PixelFormatInfo::GetEKVPixelFormat(P(31)), EKV_PixelFormat_Unknown);
}
