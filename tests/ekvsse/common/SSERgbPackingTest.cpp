/*
 * Checks the row routines that turn packed RGB pixels of several layouts into 8-bit ones, and two
 * scalers. Hand-worked pixels are built as byte vectors, often repeated to several row lengths,
 * and the converted bytes are compared with expected ones. Most converter tests call the routine
 * directly with a pixel count, while the scalers mostly run under SSE_Frame_Scale, which calls
 * them once for each destination row. The last test runs a converter through SSE_Frame, where
 * strides are in bytes but the width is in pixels.
 */
#include "ekvsse/common/SSERgbPacking.h"
#include "SSETestBytes.h"
#include "ekvsse/common/SSEFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace
{

// Destination, source and a count in pixels, not bytes. Sharing this signature lets the converters
// sit in one table and run under SSE_Frame.
typedef void (*RowRoutine)(void*, const void*, int32_t);

// Five pixels: four go through the vector path, the fifth through the tail, and exactly 20 bytes come out
// (the rows are sized exactly, so the address sanitizer sees any byte beyond them).
TEST(SSERgbPackingTest, ReordersFollowTheirByteTables)
{
    struct Case
    {
        const char* name;
        RowRoutine routine;
        // Entry n names the source byte that ends up in destination byte n, not the other way
        // round. With {1, 2, 3, 0}, destination byte 0 comes from source byte 1 and byte 3 from
        // source byte 0.
        int from[4];
    };
    const Case cases[] = {
        {"BGRA8_To_ARGB8", SSE_BGRA8_To_ARGB8, {3, 2, 1, 0}},
        {"BGRA8_To_RGBA8", SSE_BGRA8_To_RGBA8, {2, 1, 0, 3}},
        {"ARGB8_To_BGRA8", SSE_ARGB8_To_BGRA8, {3, 2, 1, 0}},
        {"ARGB8_To_RGBA8", SSE_ARGB8_To_RGBA8, {1, 2, 3, 0}},
        {"RGBA8_To_BGRA8", SSE_RGBA8_To_BGRA8, {2, 1, 0, 3}},
        {"RGBA8_To_ARGB8", SSE_RGBA8_To_ARGB8, {3, 0, 1, 2}},
    };
    std::vector<uint8_t> src(20);
    for (size_t i = 0; i < src.size(); ++i)
    {
        src[i] = static_cast<uint8_t>(10 + i);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> dst(20);
        c.routine(dst.data(), src.data(), 5);
        for (int pixel = 0; pixel < 5; ++pixel)
        {
            for (int byte = 0; byte < 4; ++byte)
            {
                EXPECT_EQ(dst[4 * pixel + byte], src[4 * pixel + c.from[byte]]) << pixel << "/" << byte;
            }
        }
    }

    // Alpha moves from the front to the back and back again: ARGB (1, 2, 3, 4) is red 2, green 3, blue 4,
    // alpha 1.
    const uint8_t bytes[] = {1, 2, 3, 4};
    uint8_t out[4];
    SSE_ARGB8_To_RGBA8(out, bytes, 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{2, 3, 4, 1}));
    SSE_RGBA8_To_ARGB8(out, bytes, 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{4, 1, 2, 3}));
}

// Every 16-bit and float routine writes the byte order its name gives, for odd counts too.
TEST(SSERgbPackingTest, DeepPackingsReduceToTheNamedByteOrder)
{
    // Blue 40000 (clamped: 255), green 128 (1), red 12800 (100), alpha 6400 (50); as floats blue 1.5 (255),
    // green -0.2 (0), red 0.999 (254), alpha 0.5 (127).
    std::vector<uint8_t> b64a;
    for (int word : {40000, 128, 12800, 6400})
    {
        Put16(b64a, word);
    }
    // The same pixel with its words in reverse order, so both 16-bit layouts must give the same
    // results and can share the expected vectors.
    std::vector<uint8_t> a64b;
    for (int word : {6400, 12800, 128, 40000})
    {
        Put16(a64b, word);
    }
    std::vector<uint8_t> bgrf;
    for (float value : {1.5f, -0.2f, 0.999f, 0.5f})
    {
        PutFloat(bgrf, value);
    }
    std::vector<uint8_t> frgb;
    for (float value : {0.5f, 0.999f, -0.2f, 1.5f})
    {
        PutFloat(frgb, value);
    }
    const std::vector<uint8_t> argb16 = {50, 100, 1, 255};
    const std::vector<uint8_t> rgba16 = {100, 1, 255, 50};
    const std::vector<uint8_t> bgra16 = {255, 1, 100, 50};
    // Floats are scaled by 255, cut rather than rounded, and clamped: 0.999 x 255 = 254.7 gives
    // 254 and 0.5 x 255 = 127.5 gives 127, while 1.5 and -0.2 end at 255 and 0.
    const std::vector<uint8_t> argbF = {127, 254, 0, 255};
    const std::vector<uint8_t> rgbaF = {254, 0, 255, 127};
    const std::vector<uint8_t> bgraF = {255, 0, 254, 127};
    struct Case
    {
        const char* name;
        RowRoutine routine;
        const std::vector<uint8_t>* pixel;
        const std::vector<uint8_t>* expected;
    };
    const Case cases[] = {
        {"B64A_To_ARGB8", SSE_B64A_To_ARGB8, &b64a, &argb16},
        {"B64A_To_RGBA8", SSE_B64A_To_RGBA8, &b64a, &rgba16},
        {"B64A_To_BGRA8", SSE_B64A_To_BGRA8, &b64a, &bgra16},
        {"A64B_To_ARGB8", SSE_A64B_To_ARGB8, &a64b, &argb16},
        {"A64B_To_RGBA8", SSE_A64B_To_RGBA8, &a64b, &rgba16},
        {"A64B_To_BGRA8", SSE_A64B_To_BGRA8, &a64b, &bgra16},
        {"BGRF_To_ARGB8", SSE_BGRF_To_ARGB8, &bgrf, &argbF},
        {"BGRF_To_RGBA8", SSE_BGRF_To_RGBA8, &bgrf, &rgbaF},
        {"BGRF_To_BGRA8", SSE_BGRF_To_BGRA8, &bgrf, &bgraF},
        {"FRGB_To_ARGB8", SSE_FRGB_To_ARGB8, &frgb, &argbF},
        {"FRGB_To_RGBA8", SSE_FRGB_To_RGBA8, &frgb, &rgbaF},
        {"FRGB_To_BGRA8", SSE_FRGB_To_BGRA8, &frgb, &bgraF},
    };
    for (const Case& c : cases)
    {
        for (int count : {1, 2, 3, 5})
        {
            SCOPED_TRACE(testing::Message() << c.name << " x" << count);
            const std::vector<uint8_t> src = Repeat(*c.pixel, static_cast<size_t>(count));
            std::vector<uint8_t> dst(4 * static_cast<size_t>(count));
            c.routine(dst.data(), src.data(), count);
            EXPECT_EQ(dst, Repeat(*c.expected, static_cast<size_t>(count)));
        }
    }
}

// A code is the word divided by 128, cut and clamped to 255: 32639 / 128 is just under 255 and
// gives 254, where rounding would give 255. The word 65535 must count as large; read as a signed
// 16-bit value it would be -1 and clamp to 0. This routine keeps the channel order, so output
// bytes line up with the input words.
TEST(SSERgbPackingTest, SixteenBitSteps)
{
    // 128 is code 1, 32640 and anything above it 255, 32639 still 254.
    std::vector<uint8_t> src;
    for (int word : {128, 32639, 32640, 65535})
    {
        Put16(src, word);
    }
    std::vector<uint8_t> dst(4);
    SSE_B64A_To_BGRA8(dst.data(), src.data(), 1);
    EXPECT_EQ(dst, (std::vector<uint8_t>{1, 254, 255, 255}));
}

// A NaN must not disturb the other channels of its pixel: 1.0 beside it still gives 255, and both
// zeros give 0.
TEST(SSERgbPackingTest, FloatNotANumberIsZero)
{
    std::vector<uint8_t> src;
    for (float value : {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f, -0.0f})
    {
        PutFloat(src, value);
    }
    std::vector<uint8_t> dst(4);
    SSE_BGRF_To_BGRA8(dst.data(), src.data(), 1);
    EXPECT_EQ(dst, (std::vector<uint8_t>{0, 255, 0, 0}));
}

// Each channel keeps only its high byte, without rounding: 0xABCD gives 0xAB, although its low
// byte is above the halfway point. The source has three words per pixel in red, green, blue order;
// the output starts with blue and gets an alpha of 255, which the source does not carry.
TEST(SSERgbPackingTest, Rgb48TakesTheHighBytes)
{
    std::vector<uint8_t> pixel;
    for (int word : {0x1234, 0xABCD, 0xFF00})
    {
        Put16(pixel, word);
    }
    for (int count : {1, 4, 5, 9})
    {
        SCOPED_TRACE(count);
        const std::vector<uint8_t> src = Repeat(pixel, static_cast<size_t>(count));
        std::vector<uint8_t> dst(4 * static_cast<size_t>(count));
        SSE_RGB48_LE_To_BGRA8(dst.data(), src.data(), count);
        EXPECT_EQ(dst, Repeat({0xFF, 0xAB, 0x12, 255}, static_cast<size_t>(count)));
    }
}

// Joins the pixels in the order given, so pictures and expected results can be written pixel by
// pixel.
std::vector<uint8_t> Pixels(std::initializer_list<std::vector<uint8_t>> pixels)
{
    std::vector<uint8_t> bytes;
    for (const std::vector<uint8_t>& p : pixels)
    {
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return bytes;
}

TEST(SSERgbPackingTest, NearestPixelPicksTruncatedPositions)
{
    // 4 x 2 source to 2 x 1: columns 0 and 2 of line 0; to 3 x 2 (step 4/3): columns 0, 1, 2 of each line.
    const std::vector<uint8_t> src = Pixels({{1, 1, 1, 1},
                                             {2, 2, 2, 2},
                                             {3, 3, 3, 3},
                                             {4, 4, 4, 4},
                                             {5, 5, 5, 5},
                                             {6, 6, 6, 6},
                                             {7, 7, 7, 7},
                                             {8, 8, 8, 8}});
    std::vector<uint8_t> half(8);
    // The 16 after the source pointer is the source stride in bytes, four pixels of four bytes.
    // The driver hands it on, and the scaler needs it to reach later source lines.
    SSE_Frame_Scale(SSE_Scale_4444_to_4444_NearestPixel, half.data(), 8, 2, 1, src.data(), 16, 4, 2);
    EXPECT_EQ(half, Pixels({{1, 1, 1, 1}, {3, 3, 3, 3}}));

    // Column 2 maps to 2 x 4/3 = 2.67 and takes source column 2; rounding to the nearest column
    // would pick 3 instead.
    std::vector<uint8_t> three(24);
    SSE_Frame_Scale(SSE_Scale_4444_to_4444_NearestPixel, three.data(), 12, 3, 2, src.data(), 16, 4, 2);
    EXPECT_EQ(three,
              Pixels({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {5, 5, 5, 5}, {6, 6, 6, 6}, {7, 7, 7, 7}}));
}

// A source of one line and one of a single column test the two directions apart. The blended bytes
// are rounded: 10 x 1/3 + 110 x 2/3 = 76.67 gives 77. At 4/3 the right neighbour would be column
// 2, which a two-pixel source does not have.
TEST(SSERgbPackingTest, BilinearWeighsNeighboursAndRepeatsTheLastColumnAndLine)
{
    // Two source pixels to three: x = 0, 2/3 and 4/3. The middle one is 1/3 of the first and 2/3 of the
    // second; the last has no right neighbour and repeats the last column.
    const std::vector<uint8_t> row = Pixels({{10, 20, 30, 40}, {110, 120, 130, 140}});
    std::vector<uint8_t> dst(12);
    SSE_Frame_Scale(SSE_Scale_BGRA_to_BGRA_Bilinear, dst.data(), 12, 3, 1, row.data(), 8, 2, 1);
    EXPECT_EQ(dst, Pixels({{10, 20, 30, 40}, {77, 87, 97, 107}, {110, 120, 130, 140}}));

    // Two lines to four: y = 0, 0.5, 1 and 1.5, the last one repeating the last line.
    const std::vector<uint8_t> column = Pixels({{0, 0, 0, 0}, {200, 100, 50, 10}});
    std::vector<uint8_t> tall(16);
    SSE_Frame_Scale(SSE_Scale_BGRA_to_BGRA_Bilinear, tall.data(), 4, 1, 4, column.data(), 4, 1, 2);
    EXPECT_EQ(tall, Pixels({{0, 0, 0, 0}, {100, 50, 25, 5}, {200, 100, 50, 10}, {200, 100, 50, 10}}));
}

// Calls the scalers directly, since here the row width, not the number of rows, is zero or
// negative. The single destination byte must keep its value.
TEST(SSERgbPackingTest, ScalersWriteNothingForAnEmptyRow)
{
    const std::vector<uint8_t> src = {1, 2, 3, 4};
    uint8_t untouched = 0x5A;
    SSE_Scale_4444_to_4444_NearestPixel(&untouched, 0, 0, 1, src.data(), 4, 1, 1);
    SSE_Scale_BGRA_to_BGRA_Bilinear(&untouched, 0, -3, 1, src.data(), 4, 1, 1);
    EXPECT_EQ(untouched, 0x5A);
}

// The converters are row routines that the frame driver runs over every row.
TEST(SSERgbPackingTest, RunsUnderTheFrameDriver)
{
    // Seven pixels are not a multiple of four, so each row also ends in a partial group. The rows
    // follow each other without gaps, which lets the check walk all 21 pixels as one run: pixel 7
    // opens row 1, and its first byte must be source byte 30.
    const int width = 7;
    const int rows = 3;
    std::vector<uint8_t> src(4 * width * rows);
    for (size_t i = 0; i < src.size(); ++i)
    {
        src[i] = static_cast<uint8_t>(i);
    }
    std::vector<uint8_t> dst(src.size());
    SSE_Frame(SSE_BGRA8_To_RGBA8, dst.data(), 4 * width, src.data(), 4 * width, width, rows);
    for (size_t pixel = 0; pixel < src.size() / 4; ++pixel)
    {
        EXPECT_EQ(dst[4 * pixel], src[4 * pixel + 2]);
        EXPECT_EQ(dst[4 * pixel + 2], src[4 * pixel]);
    }
}

} // namespace
