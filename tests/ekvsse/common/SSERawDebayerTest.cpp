#include "ekvsse/common/SSERawDebayer.h"
#include "SSETestBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace
{

// RAW lines whose sample i is (i x 7 + line x 3) mod 1024, three to a word in bits 2-11, 12-21 and 22-31,
// with the fields past the last sample and the padding words holding all ones.
std::vector<uint8_t> RawLines(int samples, int strideBytes, int lines)
{
    std::vector<uint8_t> bytes;
    for (int line = 0; line < lines; ++line)
    {
        for (int word = 0; word < strideBytes / 4; ++word)
        {
            uint32_t value = 0;
            for (int field = 0; field < 3; ++field)
            {
                const int index = 3 * word + field;
                const uint32_t sample =
                    index < samples ? static_cast<uint32_t>((index * 7 + line * 3) % 1024) : 0x3FF;
                value |= sample << (2 + 10 * field);
            }
            Put32LE(bytes, value);
        }
    }
    return bytes;
}

uint8_t Top8(int index, int line)
{
    return static_cast<uint8_t>(((index * 7 + line * 3) % 1024) >> 2);
}

TEST(SSERawDebayerTest, SubSamplingKeepsTheTopEightBitsOfEveryLineSample)
{
    // 4096 samples: 1366 words a line (341 groups of four, then two words for the last four samples);
    // 3840: 1280 words. Canon 3860: 1287 words (321 groups, then three words for eight samples, the third
    // field of the last one empty); Canon 4116: 1372 words.
    struct Case
    {
        const char* name;
        void (*routine)(void*, const void*, int32_t, int32_t);
        int width;
        int stride;
    };
    const Case cases[] = {
        {"maker 4096", SubSampleEkvRAW, 4096, 5464},
        {"maker 3840", SubSampleEkvRAW, 3840, 5120},
        {"Canon 3860", SubSampleCanonRAW, 3860, 5148},
        {"Canon 4116", SubSampleCanonRAW, 4116, 5488},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int lines = 3;
        const std::vector<uint8_t> src = RawLines(c.width, c.stride, lines);
        std::vector<uint8_t> dst(static_cast<size_t>(c.width) * lines);
        c.routine(dst.data(), src.data(), c.width, lines);
        for (int line = 0; line < lines; ++line)
        {
            for (int i = 0; i < c.width; ++i)
            {
                ASSERT_EQ(dst[static_cast<size_t>(line) * c.width + i], Top8(i, line)) << line << "/" << i;
            }
        }
    }
}

// Identity curves: entry n is n, so an output byte is the corrected 12-bit value / 16.
std::vector<int32_t> IdentityCurve()
{
    std::vector<int32_t> curve(4096);
    for (int n = 0; n < 4096; ++n)
    {
        curve[n] = n;
    }
    return curve;
}

TEST(SSERawDebayerTest, IdentityMatrixKeepsTheMosaicColours)
{
    // Green 100 at (0, 0), blue 50 at (0, 1), red 200 at (1, 0); the fourth sample is not read.
    const std::vector<int32_t> curve = IdentityCurve();
    const std::vector<uint8_t> mosaic = {100, 50, 200, 7};
    std::vector<uint8_t> dst(4);
    ColorCorrectAndDebayerEkvRAW(dst.data(), curve.data(), curve.data(), curve.data(), 2, 2, 1, 0, 0, 0, 1, 0,
                                 0, 0, 1, mosaic.data());
    EXPECT_EQ(dst, (std::vector<uint8_t>{50, 100, 200, 255}));
}

TEST(SSERawDebayerTest, MatrixRowsMakeGreenBlueAndRed)
{
    // Inputs (green, blue, red) = (100, 50, 200), x 16 = (1600, 800, 3200). Green row (0.5, 0, 0) gives 800,
    // blue row (0, 0, 0.25) 800, red row (0, 2, 0) 1600: bytes 50, 50, 100.
    const std::vector<int32_t> curve = IdentityCurve();
    const std::vector<uint8_t> mosaic = {100, 50, 200, 0};
    std::vector<uint8_t> dst(4);
    ColorCorrectAndDebayerEkvRAW(dst.data(), curve.data(), curve.data(), curve.data(), 2, 2, 0.5f, 0, 0, 0, 0,
                                 0.25f, 0, 2, 0, mosaic.data());
    EXPECT_EQ(dst, (std::vector<uint8_t>{50, 50, 100, 255}));
}

TEST(SSERawDebayerTest, CorrectedValuesClampToTheCurveEnds)
{
    // Green 1600 x 3.125 = 5000 uses entry 4095; blue 1600 x -0.0125 = -20 uses entry 0. The curves mark
    // their ends: green's last entry is 0x90 (byte 9), blue's first 0x70 (byte 7).
    std::vector<int32_t> green = IdentityCurve();
    std::vector<int32_t> blue = IdentityCurve();
    const std::vector<int32_t> red = IdentityCurve();
    green[4095] = 0x90;
    blue[0] = 0x70;
    const std::vector<uint8_t> mosaic = {100, 50, 200, 0};
    std::vector<uint8_t> dst(4);
    ColorCorrectAndDebayerEkvRAW(dst.data(), red.data(), green.data(), blue.data(), 2, 2, 3.125f, 0, 0,
                                 -0.0125f, 0, 0, 0, 0, 1, mosaic.data());
    EXPECT_EQ(dst, (std::vector<uint8_t>{7, 9, 200, 255}));
}

// A sum that is not a number (a NaN in the matrix, an infinity times a zero sample, two infinities of
// opposite sign) uses curve entry 0; an infinite sum uses the end its sign points to. Inputs (green, blue,
// red) = (100, 50, 200) unless the row says otherwise; the curves mark their ends as above (entry 0 gives
// byte 7, entry 4095 byte 9), so the identity rows keep 50, 100 and 200.
TEST(SSERawDebayerTest, SumsThatAreNotNumbersUseTheCurvesFirstEntry)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Row
    {
        const char* what;
        float m[9];
        uint8_t blueSample;
        std::vector<uint8_t> bgra;
    };
    const Row rows[] = {
        {"NaN in the green row", {kNaN, 0, 0, 0, 1, 0, 0, 0, 1}, 50, {50, 7, 200, 255}},
        {"NaN in the red row, blue column", {1, 0, 0, 0, 1, 0, 0, kNaN, 1}, 50, {50, 100, 7, 255}},
        {"infinity in the blue row", {1, 0, 0, 0, kInf, 0, 0, 0, 1}, 50, {9, 100, 200, 255}},
        {"minus infinity in the red row", {1, 0, 0, 0, 1, 0, 0, 0, -kInf}, 50, {50, 100, 7, 255}},
        {"infinity and minus infinity in one row", {kInf, -kInf, 0, 0, 1, 0, 0, 0, 1}, 50, {50, 7, 200, 255}},
        // Blue sample 0: the green row's infinite blue column makes infinity x 0; the blue output is made
        // from green (1600 x 0.5 = 800) so that its byte is not entry 0's.
        {"infinity times a zero sample", {1, kInf, 0, 0.5f, 0, 0, 0, 0, 1}, 0, {50, 7, 200, 255}},
    };
    std::vector<int32_t> curve = IdentityCurve();
    curve[0] = 0x70;
    curve[4095] = 0x90;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::vector<uint8_t> mosaic = {100, row.blueSample, 200, 0};
        const float* m = row.m;
        std::vector<uint8_t> dst(4);
        ColorCorrectAndDebayerEkvRAW(dst.data(), curve.data(), curve.data(), curve.data(), 2, 2, m[0], m[1],
                                     m[2], m[3], m[4], m[5], m[6], m[7], m[8], mosaic.data());
        EXPECT_EQ(dst, row.bgra);
        // The already de-Bayered picture goes through the same matrix and curves.
        const std::vector<uint8_t> picture = {row.blueSample, 100, 200, 0};
        std::vector<uint8_t> formatted(4);
        ColorCorectAndFormatRGB(formatted.data(), curve.data(), curve.data(), curve.data(), 1, 1, m[0], m[1],
                                m[2], m[3], m[4], m[5], m[6], m[7], m[8], picture.data(), 1);
        EXPECT_EQ(formatted, row.bgra);
    }
}

TEST(SSERawDebayerTest, HalfResolutionPicturesFromEachSource)
{
    const std::vector<int32_t> curve = IdentityCurve();
    // Maker's mosaic 4 x 4: output (r, p) reads green (2r, 2p), blue (2r, 2p + 1), red (2r + 1, 2p).
    std::vector<uint8_t> mosaic(16);
    for (int i = 0; i < 16; ++i)
    {
        mosaic[i] = static_cast<uint8_t>(10 * i);
    }
    std::vector<uint8_t> dst(16);
    ColorCorrectAndDebayerEkvRAW(dst.data(), curve.data(), curve.data(), curve.data(), 4, 4, 1, 0, 0, 0, 1, 0,
                                 0, 0, 1, mosaic.data());
    EXPECT_EQ(dst,
              (std::vector<uint8_t>{10, 0, 40, 255, 30, 20, 60, 255, 90, 80, 120, 255, 110, 100, 140, 255}));

    // Canon: picture from line 10, column 12 of a 16-byte-stride mosaic; green (L, 13 + 2p), blue
    // (L + 1, 13 + 2p), red (L, 12 + 2p) with L = 10 + 2r.
    std::vector<uint8_t> canon(16 * 12);
    for (size_t i = 0; i < canon.size(); ++i)
    {
        canon[i] = static_cast<uint8_t>(i % 251);
    }
    std::vector<uint8_t> picture(8);
    ColorCorrectAndDebayerCanonRAW(picture.data(), curve.data(), curve.data(), curve.data(), 4, 2, 1, 0, 0, 0,
                                   1, 0, 0, 0, 1, 16, canon.data());
    const auto at = [&](int line, int column) { return canon[static_cast<size_t>(line * 16 + column)]; };
    EXPECT_EQ(picture, (std::vector<uint8_t>{at(11, 13), at(10, 13), at(10, 12), 255, at(11, 15), at(10, 15),
                                             at(10, 14), 255}));

    // Fewer than two lines make nothing.
    uint8_t untouched = 0x5A;
    ColorCorrectAndDebayerEkvRAW(&untouched, curve.data(), curve.data(), curve.data(), 2, 1, 1, 0, 0, 0, 1, 0,
                                 0, 0, 1, mosaic.data());
    EXPECT_EQ(untouched, 0x5A);
}

TEST(SSERawDebayerTest, FormatRgbReadsAPackedPictureOfTheSteppedSize)
{
    // Step 2 of an 4 x 4 size: a packed 2 x 2 source picture (blue, green, red, unread) in, 2 x 2 out.
    const std::vector<int32_t> curve = IdentityCurve();
    const std::vector<uint8_t> src = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 11, 12, 99};
    std::vector<uint8_t> dst(16);
    ColorCorectAndFormatRGB(dst.data(), curve.data(), curve.data(), curve.data(), 4, 4, 1, 0, 0, 0, 1, 0, 0,
                            0, 1, src.data(), 2);
    EXPECT_EQ(dst, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
}

} // namespace
