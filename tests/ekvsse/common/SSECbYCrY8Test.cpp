/*
 * Checks the routines that turn RGB rows into four-byte Cb, Y, Cr, Y groups, and the BT.601 ones
 * that turn such groups back into RGB. An encoder packs known 8-bit colours into a source layout,
 * the routine under test converts the row, and the bytes are compared with literals or with a
 * double-precision calculation. One table pairs each layout with its encoder and routines, so
 * tests can loop over the same cases. The first-use test stays outside the fixture, whose set-up
 * call would fill the conversion tables before a conversion could find them empty.
 */
#include "ekvsse/common/SSECbYCrY8.h"
#include "SSETestBytes.h"
#include "ekvsse/common/SSEColourTables.h"
#include "ekvsse/common/SSEFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

typedef void (*RowRoutine)(void*, const void*, int32_t);

struct Rgb
{
    int r;
    int g;
    int b;
};

// Studio-range YCbCr of one RGB code triple, worked out from the matrix factors in double precision.
struct Coefficients
{
    double y[3];
    double cb[3];
    double cr[3];
};

// Columns are r, g, b. The Y factors sum to 0.8588235, so white lands 219 above the offset of 16;
// each chroma row sums to about 0, so greys stay at 128.
constexpr Coefficients kBt601 = {{0.2567882, 0.5041294, 0.0979059},
                                 {-0.1482235, -0.2909922, 0.4392157},
                                 {0.4392157, -0.3677882, -0.0714275}};
constexpr Coefficients kBt709 = {{0.18258432, 0.61423135, 0.06200784},
                                 {-0.10064314, -0.33857256, 0.4392157},
                                 {0.4392157, -0.3989412, -0.04027451}};

int Quantise(double value, double low, double high)
{
    return static_cast<int>(std::nearbyint(std::clamp(value, low, high)));
}

// Both chroma bytes come from the first pixel; the second adds just its Y. The offsets 128 and 16
// are added here because the matrix factors carry none.
std::vector<uint8_t> ExpectedGroup(const Coefficients& k, Rgb first, Rgb second)
{
    auto dot = [](const double(&c)[3], Rgb p) { return c[0] * p.r + c[1] * p.g + c[2] * p.b; };
    return {static_cast<uint8_t>(Quantise(128 + dot(k.cb, first), 16, 240)),
            static_cast<uint8_t>(Quantise(16 + dot(k.y, first), 16, 235)),
            static_cast<uint8_t>(Quantise(128 + dot(k.cr, first), 16, 240)),
            static_cast<uint8_t>(Quantise(16 + dot(k.y, second), 16, 235))};
}

// Red goes to bits 2-9, green to 12-19 and blue to 22-29, which leaves bits 0, 10, 20 and 30 free
// for the noise the DPX encoders add.
uint32_t DpxWord(Rgb p)
{
    return static_cast<uint32_t>(p.r << 2) | static_cast<uint32_t>(p.g << 12) |
           static_cast<uint32_t>(p.b << 22);
}

// Encoders of one pixel in each source packing, such that the reader recovers exactly the given codes.
void EncodeBGRA8(std::vector<uint8_t>& o, Rgb p)
{
    o.insert(o.end(), {uint8_t(p.b), uint8_t(p.g), uint8_t(p.r), 7});
}
void EncodeRGBA8(std::vector<uint8_t>& o, Rgb p)
{
    o.insert(o.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), 7});
}
void EncodeARGB8(std::vector<uint8_t>& o, Rgb p)
{
    o.insert(o.end(), {7, uint8_t(p.r), uint8_t(p.g), uint8_t(p.b)});
}
void EncodeB64A(std::vector<uint8_t>& o, Rgb p)
{
    // The code sits above seven fraction bits, so 255 with all of them set is 32767. The differing
    // fractions 127, 0 and 5 must be cut off: rounding would lift blue to the next code.
    Put16(o, p.b * 128 + 127);
    Put16(o, p.g * 128);
    Put16(o, p.r * 128 + 5);
    Put16(o, 0x1234);
}
void EncodeA64B(std::vector<uint8_t>& o, Rgb p)
{
    Put16(o, 0x1234);
    Put16(o, p.r * 128 + 5);
    Put16(o, p.g * 128);
    Put16(o, p.b * 128 + 127);
}
void EncodeBGRF(std::vector<uint8_t>& o, Rgb p)
{
    // The half step puts the value mid-way between two codes, so float error cannot tip it over:
    // 33 is stored as 33.5 / 255 and truncates back to 33. Code 255 ends up slightly above 1.0 and
    // relies on the reader's clamp.
    PutFloat(o, (p.b + 0.5f) / 255.0f);
    PutFloat(o, (p.g + 0.5f) / 255.0f);
    PutFloat(o, (p.r + 0.5f) / 255.0f);
    PutFloat(o, 0.25f);
}
void EncodeFRGB(std::vector<uint8_t>& o, Rgb p)
{
    PutFloat(o, 0.25f);
    PutFloat(o, (p.r + 0.5f) / 255.0f);
    PutFloat(o, (p.g + 0.5f) / 255.0f);
    PutFloat(o, (p.b + 0.5f) / 255.0f);
}
void EncodeDpxLE(std::vector<uint8_t>& o, Rgb p)
{
    // Sets bits 0, 10, 20 and 30, all outside the three codes, so a reader that fails to mask them
    // gives a wrong colour.
    Put32LE(o, DpxWord(p) | 0x40100401u);
}
void EncodeDpxBE(std::vector<uint8_t>& o, Rgb p)
{
    Put32BE(o, DpxWord(p) | 0x40100401u);
}
void EncodeRGB48LE(std::vector<uint8_t>& o, Rgb p)
{
    // The code is the high byte; the low bytes 0x7F, 0 and 0xFF must be dropped without rounding
    // up.
    Put16(o, p.r << 8 | 0x7F);
    Put16(o, p.g << 8);
    Put16(o, p.b << 8 | 0xFF);
}

struct Packing
{
    const char* name;
    void (*encode)(std::vector<uint8_t>&, Rgb);
    RowRoutine to601;
    RowRoutine to709;
};

// An entry added here is picked up by each test that loops over the table.
const Packing kPackings[] = {
    {"BGRA8", EncodeBGRA8, SSE_BGRA8_To_CbYCrY8_601, SSE_BGRA8_To_CbYCrY8_709},
    {"RGBA8", EncodeRGBA8, SSE_RGBA8_To_CbYCrY8_601, SSE_RGBA8_To_CbYCrY8_709},
    {"ARGB8", EncodeARGB8, SSE_ARGB8_To_CbYCrY8_601, SSE_ARGB8_To_CbYCrY8_709},
    {"B64A", EncodeB64A, SSE_B64A_To_CbYCrY8_601, SSE_B64A_To_CbYCrY8_709},
    {"A64B", EncodeA64B, SSE_A64B_To_CbYCrY8_601, SSE_A64B_To_CbYCrY8_709},
    {"BGRF", EncodeBGRF, SSE_BGRF_To_CbYCrY8_601, SSE_BGRF_To_CbYCrY8_709},
    {"FRGB", EncodeFRGB, SSE_FRGB_To_CbYCrY8_601, SSE_FRGB_To_CbYCrY8_709},
    {"DPX_LE", EncodeDpxLE, SSE_DPX_LE_To_CbYCrY8_601, SSE_DPX_LE_To_CbYCrY8_709},
    {"DPX_BE", EncodeDpxBE, SSE_DPX_BE_To_CbYCrY8_601, SSE_DPX_BE_To_CbYCrY8_709},
    {"RGB48_LE", EncodeRGB48LE, SSE_RGB48_LE_To_CbYCrY8601, SSE_RGB48_LE_To_CbYCrY8709},
};

std::vector<uint8_t> Encode(const Packing& packing, const std::vector<Rgb>& pixels)
{
    std::vector<uint8_t> bytes;
    for (Rgb p : pixels)
    {
        packing.encode(bytes, p);
    }
    return bytes;
}

// Runs without any set-up call: in its own test process the first conversion finds the tables empty and
// has to build them before it reads them.
TEST(SSECbYCrY8FirstUseTest, ConversionsBuildTheTablesOnFirstUse)
{
    for (const Packing& packing : kPackings)
    {
        SCOPED_TRACE(packing.name);
        // Red in BT.601 has Y 16 + 65.48 = 81, Cb 128 - 37.80 = 90 and Cr 128 + 112 = 240; white
        // supplies just the last byte, 16 + 219 = 235.
        const std::vector<uint8_t> src = Encode(packing, {{255, 0, 0}, {255, 255, 255}});
        std::vector<uint8_t> dst(4);
        packing.to601(dst.data(), src.data(), 2);
        EXPECT_EQ(dst, (std::vector<uint8_t>{90, 81, 240, 235}));
    }
    const uint8_t white[] = {128, 235, 128, 235};
    std::vector<uint8_t> bgra(8);
    SSE_CbYCrY8_601_To_BGRA8(bgra.data(), white, 2);
    EXPECT_EQ(bgra, (std::vector<uint8_t>{255, 255, 255, 255, 255, 255, 255, 255}));
}

class SSECbYCrY8Test : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on tables that
    // failed to build.
    void SetUp() override { ASSERT_TRUE(SSE_Initialize()); }
};

TEST_F(SSECbYCrY8Test, KnownColoursInEveryPackingBT601)
{
    // Red then white, black then red: the group's chroma is the first pixel's alone.
    const std::vector<Rgb> pixels = {{255, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 0, 0}};
    const std::vector<uint8_t> expected = {90, 81, 240, 235, 128, 16, 128, 81};
    for (const Packing& packing : kPackings)
    {
        SCOPED_TRACE(packing.name);
        const std::vector<uint8_t> src = Encode(packing, pixels);
        // 0xEE occurs nowhere in the expected bytes, so a byte the routine leaves unwritten shows
        // up as a mismatch.
        std::vector<uint8_t> dst(8, 0xEE);
        packing.to601(dst.data(), src.data(), 4);
        EXPECT_EQ(dst, expected);
    }
}

TEST_F(SSECbYCrY8Test, EveryPackingMatchesTheMatrixForBothStandards)
{
    // The second pair, mid grey then green, gives 128, 126, 128, 145 in BT.601; in BT.709 the last
    // byte is 173, so mixed-up standards are noticed.
    const std::vector<Rgb> pixels = {{12, 200, 99}, {250, 3, 77},  {128, 128, 128}, {0, 255, 0},
                                     {0, 0, 255},   {33, 66, 250}, {240, 180, 10},  {1, 2, 3}};
    for (const Packing& packing : kPackings)
    {
        SCOPED_TRACE(packing.name);
        const std::vector<uint8_t> src = Encode(packing, pixels);
        for (int standard = 0; standard < 2; ++standard)
        {
            const Coefficients& k = standard == 0 ? kBt601 : kBt709;
            std::vector<uint8_t> dst(16);
            (standard == 0 ? packing.to601 : packing.to709)(dst.data(), src.data(), 8);
            for (size_t pair = 0; pair < 4; ++pair)
            {
                SCOPED_TRACE(pair);
                const std::vector<uint8_t> group(dst.begin() + 4 * pair, dst.begin() + 4 * pair + 4);
                EXPECT_EQ(group, ExpectedGroup(k, pixels[2 * pair], pixels[2 * pair + 1]));
            }
        }
    }
}

TEST_F(SSECbYCrY8Test, OddLastPixelIsIgnored)
{
    // Exactly sized buffers: a read of a fourth pixel or a write past one group trips the address sanitizer.
    for (const Packing& packing : kPackings)
    {
        SCOPED_TRACE(packing.name);
        const std::vector<uint8_t> src = Encode(packing, {{255, 255, 255}, {255, 255, 255}, {255, 0, 0}});
        std::vector<uint8_t> dst(4);
        packing.to709(dst.data(), src.data(), 3);
        EXPECT_EQ(dst, (std::vector<uint8_t>{128, 235, 128, 235}));

        // Counts of 1 and 0 hold no full pair, so even the single destination byte has to keep its
        // value.
        const std::vector<uint8_t> one = Encode(packing, {{255, 255, 255}});
        uint8_t untouched = 0x5A;
        packing.to601(&untouched, one.data(), 1);
        packing.to601(&untouched, one.data(), 0);
        EXPECT_EQ(untouched, 0x5A);
    }
}

TEST_F(SSECbYCrY8Test, OutOfRangeSamplesAreClamped)
{
    // 16-bit words above 32767 count as 32767, which is code 255.
    std::vector<uint8_t> b64a;
    // Order is blue, green, red, alpha. Read as signed 16-bit numbers, 65535 and 40000 would be
    // negative and clamp to 0, so the white result proves they are treated as unsigned.
    for (int word : {65535, 65535, 65535, 0, 32768, 40000, 32767, 0})
    {
        Put16(b64a, word);
    }
    std::vector<uint8_t> dst(4);
    SSE_B64A_To_CbYCrY8_601(dst.data(), b64a.data(), 2);
    EXPECT_EQ(dst, (std::vector<uint8_t>{128, 235, 128, 235}));

    // Floats below 0, above 1 and NaN are taken as 0, 255 and 0.
    std::vector<uint8_t> bgrf;
    // The first pixel becomes red (blue -0.5, green NaN, red 7.0) and the second black, hence the
    // final Y of 16.
    for (float value : {-0.5f, std::numeric_limits<float>::quiet_NaN(), 7.0f, 1.0f, -3.0f, -1.0f,
                        std::numeric_limits<float>::quiet_NaN(), 0.0f})
    {
        PutFloat(bgrf, value);
    }
    SSE_BGRF_To_CbYCrY8_601(dst.data(), bgrf.data(), 2);
    EXPECT_EQ(dst, (std::vector<uint8_t>{90, 81, 240, 16}));

    // A DPX word with bits 2-9 set is red 255 with green and blue 0; the low two bits are dropped.
    std::vector<uint8_t> dpx;
    Put32LE(dpx, 0x3FCu);
    Put32LE(dpx, 0x3u);
    SSE_DPX_LE_To_CbYCrY8_601(dst.data(), dpx.data(), 2);
    EXPECT_EQ(dst, (std::vector<uint8_t>{90, 81, 240, 16}));
    std::vector<uint8_t> dpxBE;
    Put32BE(dpxBE, 0x3FCu);
    Put32BE(dpxBE, 0x3u);
    SSE_DPX_BE_To_CbYCrY8_601(dst.data(), dpxBE.data(), 2);
    EXPECT_EQ(dst, (std::vector<uint8_t>{90, 81, 240, 16}));
}

TEST_F(SSECbYCrY8Test, WhiteThenBlackToRgb)
{
    const uint8_t src[] = {128, 235, 128, 16};
    std::vector<uint8_t> rgba(8);
    // The two writers differ in their fourth byte: RGBA gets 0, BGRA gets 255.
    SSE_CbYCrY8_601_To_RGBA8(rgba.data(), src, 2);
    EXPECT_EQ(rgba, (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 0, 0}));
    std::vector<uint8_t> bgra(8);
    SSE_CbYCrY8_601_To_BGRA8(bgra.data(), src, 2);
    EXPECT_EQ(bgra, (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));

    // The buffer still holds white in its first pixel, so this also shows that old contents are
    // overwritten.
    const uint8_t blacks[] = {128, 16, 128, 16};
    SSE_CbYCrY8_601_To_BGRA8(bgra.data(), blacks, 2);
    EXPECT_EQ(bgra, (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 255}));
}

// BT.601 studio-range YCbCr to RGB in double precision, each channel clamped and rounded.
std::vector<uint8_t> ReferenceRgb(int y, int cb, int cr)
{
    // The factor is 255 / 219: Y 235 gives 255 and Y 16 gives 0.
    const double luma = (y - 16) * 1.1643835;
    const double u = cb - 128;
    const double v = cr - 128;
    // For Y 81, Cb 90, Cr 240 the sums are red 254.44, green -0.48 and blue -0.97, so the pixel
    // becomes 254, 0, 0 and not a full 255.
    const double red = luma + 1.5960267 * v;
    const double green = luma - 0.3917623 * u - 0.8129676 * v;
    const double blue = luma + 2.0172320 * u;
    return {static_cast<uint8_t>(Quantise(red, 0, 255)), static_cast<uint8_t>(Quantise(green, 0, 255)),
            static_cast<uint8_t>(Quantise(blue, 0, 255))};
}

TEST_F(SSECbYCrY8Test, SecondPixelAveragesChromaWithTheNextPair)
{
    // Seven pixels: three pairs converted, the seventh ignored; the last pair has no successor to average
    // with.
    const std::vector<uint8_t> src = {90, 81, 240, 120, 161, 100, 51, 200, 17, 60, 33, 145};
    std::vector<uint8_t> rgba(24);
    SSE_CbYCrY8_601_To_RGBA8(rgba.data(), src.data(), 7);
    struct Pixel
    {
        int y;
        int cb;
        int cr;
    };
    // Integer division rounds the averages down: (90 + 161) / 2 is 125 and (240 + 51) / 2 is 145.
    // The choice matters, since rounding up to 146 would turn the second pixel's red from 148 into
    // 150.
    const Pixel expected[] = {
        {81, 90, 240},  {120, (90 + 161) / 2, (240 + 51) / 2},
        {100, 161, 51}, {200, (161 + 17) / 2, (51 + 33) / 2},
        {60, 17, 33},   {145, 17, 33},
    };
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        std::vector<uint8_t> want = ReferenceRgb(expected[i].y, expected[i].cb, expected[i].cr);
        want.push_back(0);
        EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + 4 * i, rgba.begin() + 4 * i + 4), want);
    }
}

} // namespace
