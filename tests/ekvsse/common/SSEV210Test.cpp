#include "ekvsse/common/SSEV210.h"
#include "SSETestBytes.h"
#include "ekvsse/common/SSEFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

typedef void (*RowRoutine)(void*, const void*, int32_t);

uint32_t Word(uint32_t first, uint32_t second, uint32_t third)
{
    return first | (second << 10) | (third << 20);
}

// The four v210 words of a group from its components Cb0 Y0 Cr0 Y1 Cb1 Y2 Cr1 Y3 Cb2 Y4 Cr2 Y5.
std::vector<uint8_t> V210Group(const uint32_t (&c)[12])
{
    std::vector<uint8_t> bytes;
    for (int word = 0; word < 4; ++word)
    {
        Put32LE(bytes, Word(c[3 * word], c[3 * word + 1], c[3 * word + 2]));
    }
    return bytes;
}

// A group of one colour: every Y the same, every Cb and Cr the same.
std::vector<uint8_t> FlatGroup(uint32_t y, uint32_t cb, uint32_t cr)
{
    return V210Group({cb, y, cr, y, cb, y, cr, y, cb, y, cr, y});
}

// Bytes of a v210 row of n pixels: 16 a whole group, 4, 8, 8, 12, 12 for a last group of 1 to 5.
size_t V210Bytes(int pixels)
{
    static const size_t partial[6] = {0, 4, 8, 8, 12, 12};
    return 16 * static_cast<size_t>(pixels / 6) + partial[pixels % 6];
}

std::vector<uint8_t> Pixel16(int a, int b, int c, int d)
{
    std::vector<uint8_t> bytes;
    for (int word : {a, b, c, d})
    {
        Put16(bytes, word);
    }
    return bytes;
}

std::vector<uint8_t> PixelFloat(float a, float b, float c, float d)
{
    std::vector<uint8_t> bytes;
    for (float value : {a, b, c, d})
    {
        PutFloat(bytes, value);
    }
    return bytes;
}

struct Source
{
    const char* name;
    RowRoutine routine;
    std::vector<uint8_t> white;
};

std::vector<uint8_t> Rgb48(int r, int g, int b)
{
    std::vector<uint8_t> bytes;
    for (int word : {r, g, b})
    {
        Put16(bytes, word);
    }
    return bytes;
}

std::vector<uint8_t> DpxLE(uint32_t word)
{
    std::vector<uint8_t> bytes;
    Put32LE(bytes, word);
    return bytes;
}

// White in every source packing: 8-bit 255 is code 1020, the deeper ones reach 1023; both give Y 940 (after
// the clamp) and chroma 512 in BT.601 and BT.709 alike.
const std::vector<Source>& WhiteSources()
{
    static const std::vector<Source> sources = {
        {"BGRA8_601", SSE_BGRA8_To_v210_601, {255, 255, 255, 0}},
        {"BGRA8_709", SSE_BGRA8_To_v210_709, {255, 255, 255, 0}},
        {"RGBA8_601", SSE_RGBA8_To_v210_601, {255, 255, 255, 0}},
        {"RGBA8_709", SSE_RGBA8_To_v210_709, {255, 255, 255, 0}},
        {"ARGB8_601", SSE_ARGB8_To_v210_601, {0, 255, 255, 255}},
        {"ARGB8_709", SSE_ARGB8_To_v210_709, {0, 255, 255, 255}},
        {"B64A_601", SSE_B64A_To_v210_601, Pixel16(32767, 40000, 65535, 0)},
        {"B64A_709", SSE_B64A_To_v210_709, Pixel16(32767, 40000, 65535, 0)},
        {"A64B_601", SSE_A64B_To_v210_601, Pixel16(0, 32767, 40000, 65535)},
        {"A64B_709", SSE_A64B_To_v210_709, Pixel16(0, 32767, 40000, 65535)},
        {"BGRF_601", SSE_BGRF_To_v210_601, PixelFloat(1.0f, 1.5f, 1.0f, 0.0f)},
        {"BGRF_709", SSE_BGRF_To_v210_709, PixelFloat(1.0f, 1.5f, 1.0f, 0.0f)},
        {"FRGB_601", SSE_FRGB_To_v210_601, PixelFloat(0.0f, 1.0f, 1.5f, 1.0f)},
        {"FRGB_709", SSE_FRGB_To_v210_709, PixelFloat(0.0f, 1.0f, 1.5f, 1.0f)},
        {"DPX_LE_709", SSE_DPX_LE_To_v210_709, DpxLE(0x3FFFFFFFu)},
        {"RGB48_LE_709", SSE_RGB48_LE_To_v210_709, Rgb48(1023, 1023, 1023)},
    };
    return sources;
}

// Eleven pixels: one whole group and a last group of five, which carries its twelve bytes; the rows are
// sized exactly.
TEST(SSEV210Test, WhiteFromEveryPackingIsY940WithNeutralChroma)
{
    const std::vector<uint8_t> white = FlatGroup(940, 512, 512);
    std::vector<uint8_t> expected = white;
    expected.insert(expected.end(), white.begin(), white.begin() + 12);
    for (const Source& source : WhiteSources())
    {
        SCOPED_TRACE(source.name);
        const std::vector<uint8_t> src = Repeat(source.white, 11);
        std::vector<uint8_t> dst(V210Bytes(11));
        source.routine(dst.data(), src.data(), 11);
        EXPECT_EQ(dst, expected);
    }
}

TEST(SSEV210Test, RedByEachStandard)
{
    // Red 255 is code 1020. BT.601: Y 64 + 1020 x 0.2567882 = 325.9 -> 326, Cb 512 - 1020 x 0.1482235 =
    // 360.8 -> 361, Cr 512 + 1020 x 0.4392157 = 960. BT.709: Y 64 + 1020 x 0.18258432 = 250.2 -> 250,
    // Cb 512 - 1020 x 0.10064314 = 409.3 -> 409, Cr 960.
    const std::vector<uint8_t> red = Repeat({0, 0, 255, 255}, 6);
    std::vector<uint8_t> dst(16);
    SSE_BGRA8_To_v210_601(dst.data(), red.data(), 6);
    EXPECT_EQ(dst, FlatGroup(326, 361, 960));
    SSE_BGRA8_To_v210_709(dst.data(), red.data(), 6);
    EXPECT_EQ(dst, FlatGroup(250, 409, 960));
}

TEST(SSEV210Test, ChromaComesFromTheFirstPixelOfEachPair)
{
    // White then black in each pair: Y 940 then 64, the chroma the white pixel's (512).
    const std::vector<uint8_t> src = Repeat({255, 255, 255, 255, 0, 0, 0, 255}, 3);
    std::vector<uint8_t> dst(16);
    SSE_BGRA8_To_v210_709(dst.data(), src.data(), 6);
    EXPECT_EQ(dst, V210Group({512, 940, 512, 64, 512, 940, 512, 64, 512, 940, 512, 64}));
}

TEST(SSEV210Test, LongRowsConvertTheirLastPixels)
{
    // 1280 = 213 groups + 2 pixels (8 more bytes); 4096 = 682 groups + 4 pixels (12 more bytes). The last
    // group is made of the row's white pixels and black ones beyond the row (Y 64, chroma 512); only the
    // words that carry the row's pixels are written.
    const std::vector<uint8_t> white = FlatGroup(940, 512, 512);
    struct Case
    {
        int count;
        std::vector<uint32_t> lastWords;
    };
    const Case cases[] = {
        {1280, {Word(512, 940, 512), Word(940, 512, 64)}},
        {4096, {Word(512, 940, 512), Word(940, 512, 940), Word(512, 940, 512)}},
        {2047, {Word(512, 940, 512)}},
        {2048, {Word(512, 940, 512), Word(940, 512, 64)}},
        {2051, {Word(512, 940, 512), Word(940, 512, 940), Word(512, 940, 512)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        const std::vector<uint8_t> src = Repeat({255, 255, 255, 255}, static_cast<size_t>(c.count));
        std::vector<uint8_t> dst(V210Bytes(c.count), 0xEE);
        SSE_BGRA8_To_v210_709(dst.data(), src.data(), c.count);
        const size_t whole = 16 * static_cast<size_t>(c.count / 6);
        ASSERT_EQ(dst.size(), whole + 4 * c.lastWords.size());
        for (size_t word = 0; word < c.lastWords.size(); ++word)
        {
            EXPECT_EQ(Get32LE(dst, whole + 4 * word), c.lastWords[word]) << word;
        }
        EXPECT_EQ(std::vector<uint8_t>(dst.begin() + static_cast<long>(whole) - 16,
                                       dst.begin() + static_cast<long>(whole)),
                  white);
    }
}

TEST(SSEV210Test, FloatsOutsideTheRangeUseTheEndCodes)
{
    // 1.2 is code 1023 like 1.0; -0.5 is code 0 like 0.0.
    const std::vector<uint8_t> outside = Repeat(PixelFloat(1.2f, -0.5f, 0.3f, 0.0f), 6);
    const std::vector<uint8_t> inside = Repeat(PixelFloat(1.0f, 0.0f, 0.3f, 0.0f), 6);
    std::vector<uint8_t> a(16);
    std::vector<uint8_t> b(16);
    SSE_BGRF_To_v210_709(a.data(), outside.data(), 6);
    SSE_BGRF_To_v210_709(b.data(), inside.data(), 6);
    EXPECT_EQ(a, b);
    // And the code is 1023, not 1020: blue 1023 alone gives Y 64 + 1023 x 0.06200784 = 127.4 -> 127.
    const std::vector<uint8_t> blue = Repeat(PixelFloat(1.2f, -0.5f, -0.5f, 0.0f), 6);
    SSE_BGRF_To_v210_709(a.data(), blue.data(), 6);
    EXPECT_EQ(Get32LE(a, 0) >> 10 & 0x3FF, 127u);
}

TEST(SSEV210Test, Rgb48WordsAboveTenBitsCountAsTheTopCode)
{
    // RGB48_LE carries 10-bit values; a larger word is taken as 1023 instead of indexing past the tables.
    const std::vector<uint8_t> wide = Repeat(Rgb48(0xFFFF, 1024, 0x8000), 6);
    const std::vector<uint8_t> top = Repeat(Rgb48(1023, 1023, 1023), 6);
    std::vector<uint8_t> a(16);
    std::vector<uint8_t> b(16);
    SSE_RGB48_LE_To_v210_709(a.data(), wide.data(), 6);
    SSE_RGB48_LE_To_v210_709(b.data(), top.data(), 6);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, FlatGroup(940, 512, 512));
}

TEST(SSEV210Test, EightBitFourTwoTwoWidensEachCode)
{
    const std::vector<uint8_t> black = Repeat({128, 16, 128, 16}, 5);
    // Six pixels: one group, Cb 512, Y 64, Cr 512 throughout.
    std::vector<uint8_t> dst(16);
    SSE_CbYCrY8_To_v210(dst.data(), black.data(), 6);
    EXPECT_EQ(dst, FlatGroup(64, 512, 512));

    // Eight pixels: a last group of two writes its two first words; the fields beyond the row are 0.
    const std::vector<uint8_t> eight(black.begin(), black.begin() + 16);
    dst.assign(V210Bytes(8), 0xEE);
    SSE_CbYCrY8_To_v210(dst.data(), eight.data(), 8);
    EXPECT_EQ(Get32LE(dst, 16), Word(512, 64, 512));
    EXPECT_EQ(Get32LE(dst, 20), Word(64, 0, 0));

    // Ten pixels: a last group of four converts all eight of its bytes (Cb0 Y0 Cr0 Y1 Cb1 Y2 Cr1 Y3 = 13 to
    // 20), its third word carrying Cr1 and Y3 with the absent Cb2 as 0; eleven pixels hold the same whole
    // pairs; seven: a single last pixel writes nothing.
    const std::vector<uint8_t> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (int count : {10, 11})
    {
        SCOPED_TRACE(count);
        dst.assign(V210Bytes(count), 0xEE);
        SSE_CbYCrY8_To_v210(dst.data(), ten.data(), count);
        EXPECT_EQ(Get32LE(dst, 0), Word(4, 8, 12));
        EXPECT_EQ(Get32LE(dst, 16), Word(52, 56, 60));
        EXPECT_EQ(Get32LE(dst, 20), Word(64, 68, 72));
        EXPECT_EQ(Get32LE(dst, 24), Word(76, 80, 0));
    }
    const std::vector<uint8_t> seven(ten.begin(), ten.begin() + 12);
    dst.assign(V210Bytes(7), 0xEE);
    SSE_CbYCrY8_To_v210(dst.data(), seven.data(), 7);
    EXPECT_EQ(Get32LE(dst, 16), 0xEEEEEEEEu);
}

struct Reader
{
    const char* name;
    RowRoutine routine;
    int alphaByte;
    int redByte;
};

TEST(SSEV210Test, ReadersTruncateAndClamp)
{
    // Y 64 is black; Y 940 is 876 x 0.25 x 1.1643828 = 254.9998, truncated to 254; Y 1000 is clamped to
    // 940 first. Chroma 512 is neutral.
    const Reader readers[] = {
        {"601_RGBA8", SSE_v210_601_To_RGBA8, 3, 0}, {"601_BGRA8", SSE_v210_601_To_BGRA8, 3, 2},
        {"601_ARGB8", SSE_v210_601_To_ARGB8, 0, 1}, {"709_RGBA8", SSE_v210_709_To_RGBA8, 3, 0},
        {"709_BGRA8", SSE_v210_709_To_BGRA8, 3, 2}, {"709_ARGB8", SSE_v210_709_To_ARGB8, 0, 1},
    };
    for (const Reader& reader : readers)
    {
        SCOPED_TRACE(reader.name);
        for (uint32_t y : {64u, 940u, 1000u})
        {
            SCOPED_TRACE(y);
            const std::vector<uint8_t> src = FlatGroup(y, 512, 512);
            std::vector<uint8_t> dst(24);
            reader.routine(dst.data(), src.data(), 6);
            const uint8_t level = y == 64 ? 0 : 254;
            std::vector<uint8_t> pixel(4, level);
            pixel[static_cast<size_t>(reader.alphaByte)] = 255;
            EXPECT_EQ(dst, Repeat(pixel, 6));
        }
    }

    // BT.709 red (Y 250, Cb 409, Cr 960): red 46.5 x 1.1643828 + 1.793 x 112 = 254.96 -> 254, green and
    // blue below 0 -> 0.
    const std::vector<uint8_t> red = FlatGroup(250, 409, 960);
    std::vector<uint8_t> dst(24);
    SSE_v210_709_To_RGBA8(dst.data(), red.data(), 6);
    EXPECT_EQ(dst, Repeat({254, 0, 0, 255}, 6));
}

TEST(SSEV210Test, OddPixelsAverageTheNeighbouringChroma)
{
    // Y 500 everywhere (126.92 of luma), Cr neutral; blue = 126.92 + 2.115 x (Cb - 512) / 4. Group 0 has Cb
    // 520, 560, 600, group 1 Cb 440 throughout: pixel 5 averages 600 with the next group's 440 (520 -> 131),
    // and the row's last pixel its own group's 440 and 440 (88).
    std::vector<uint8_t> src = V210Group({520, 500, 512, 500, 560, 500, 512, 500, 600, 500, 512, 500});
    const std::vector<uint8_t> next = FlatGroup(500, 440, 512);
    src.insert(src.end(), next.begin(), next.end());
    std::vector<uint8_t> dst(48);
    SSE_v210_709_To_BGRA8(dst.data(), src.data(), 12);
    const int blues[12] = {131, 141, 152, 162, 173, 131, 88, 88, 88, 88, 88, 88};
    for (int pixel = 0; pixel < 12; ++pixel)
    {
        EXPECT_EQ(dst[4 * pixel], blues[pixel]) << pixel;
    }
}

TEST(SSEV210Test, EveryRowLengthReadsAndWritesItsOwnBytesOnly)
{
    // Exactly sized rows for lengths with every remainder: the address sanitizer catches any stray byte.
    for (int count = 1; count <= 19; ++count)
    {
        SCOPED_TRACE(count);
        const std::vector<uint8_t> rgb = Repeat({255, 255, 255, 255}, static_cast<size_t>(count));
        std::vector<uint8_t> v210(V210Bytes(count));
        SSE_BGRA8_To_v210_709(v210.data(), rgb.data(), count);
        std::vector<uint8_t> back(4 * static_cast<size_t>(count));
        SSE_v210_709_To_BGRA8(back.data(), v210.data(), count);
        // The row's last pixel keeps its own pair's chroma, never that of pixels beyond the row.
        if (count % 2 == 0)
        {
            EXPECT_EQ(back, Repeat({254, 254, 254, 255}, static_cast<size_t>(count)));
        }
        else
        {
            EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end() - 4),
                      Repeat({254, 254, 254, 255}, static_cast<size_t>(count - 1)));
        }
        std::vector<uint8_t> half(4 * static_cast<size_t>((count + 1) / 2));
        SSE_DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes(half.data(), v210.data(), count);
        std::vector<uint8_t> dpx(4 * static_cast<size_t>(count));
        SSE_v210_709_To_DPX_BE(dpx.data(), v210.data(), count);
        std::vector<uint8_t> cbycry(4 * static_cast<size_t>(count / 2));
        const std::vector<uint8_t> pairs = Repeat({128, 16, 128, 16}, static_cast<size_t>(count / 2));
        SSE_CbYCrY8_To_v210(v210.data(), pairs.data(), count);
    }
}

TEST(SSEV210Test, FullRowsAndHalfWidthDpx)
{
    // 1920 pixels: 320 groups in, 1920 pixels out; the half-width DPX reader makes 960.
    std::vector<uint8_t> v210;
    std::vector<uint8_t> dpxLE;
    std::vector<uint8_t> dpxBE;
    const uint32_t c[12] = {409, 250, 960, 250, 409, 250, 960, 250, 409, 250, 960, 250};
    for (int group = 0; group < 320; ++group)
    {
        for (int word = 0; word < 4; ++word)
        {
            Put32LE(v210, Word(c[3 * word], c[3 * word + 1], c[3 * word + 2]));
            const uint32_t dpx = c[3 * word] << 22 | c[3 * word + 1] << 12 | c[3 * word + 2] << 2;
            Put32LE(dpxLE, dpx);
            Put32BE(dpxBE, dpx);
        }
    }
    std::vector<uint8_t> full(1920 * 4);
    SSE_v210_709_To_BGRA8(full.data(), v210.data(), 1920);
    EXPECT_EQ(full, Repeat({0, 0, 254, 255}, 1920));
    SSE_DPX_LE_CbYCrY10_709_To_BGRA8(full.data(), dpxLE.data(), 1920);
    EXPECT_EQ(full, Repeat({0, 0, 254, 255}, 1920));
    SSE_DPX_BE_CbYCrY10_709_To_BGRA8(full.data(), dpxBE.data(), 1920);
    EXPECT_EQ(full, Repeat({0, 0, 254, 255}, 1920));
    std::vector<uint8_t> half(960 * 4);
    SSE_DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes(half.data(), dpxLE.data(), 1920);
    EXPECT_EQ(half, Repeat({0, 0, 254, 255}, 960));
    SSE_DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes(half.data(), dpxBE.data(), 1920);
    EXPECT_EQ(half, Repeat({0, 0, 254, 255}, 960));
}

TEST(SSEV210Test, V210ToRgbDpxWords)
{
    // White reads as 254 in each component, which the DPX words carry as 254 << 24 | 254 << 14 | 254 << 4.
    const std::vector<uint8_t> white = FlatGroup(940, 512, 512);
    std::vector<uint8_t> dst(24);
    SSE_v210_709_To_DPX_LE(dst.data(), white.data(), 6);
    EXPECT_EQ(dst, Repeat({0xE0, 0x8F, 0x3F, 0xFE}, 6));
    SSE_v210_709_To_DPX_BE(dst.data(), white.data(), 6);
    EXPECT_EQ(dst, Repeat({0xFE, 0x3F, 0x8F, 0xE0}, 6));
}

// RGB -> v210 -> RGB comes back within one code: the forward step rounds to the nearest 10-bit code and
// the reader truncates.
TEST(SSEV210Test, RoundTripStaysWithinOneCode)
{
    for (RowRoutine forward : {SSE_BGRA8_To_v210_601, SSE_BGRA8_To_v210_709})
    {
        const RowRoutine back =
            forward == SSE_BGRA8_To_v210_601 ? SSE_v210_601_To_BGRA8 : SSE_v210_709_To_BGRA8;
        int worst = 0;
        for (int r = 0; r < 256; r += 15)
        {
            for (int g = 0; g < 256; g += 15)
            {
                for (int b = 0; b < 256; b += 15)
                {
                    const std::vector<uint8_t> src = Repeat(
                        {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 255}, 6);
                    std::vector<uint8_t> v210(16);
                    std::vector<uint8_t> rgb(24);
                    forward(v210.data(), src.data(), 6);
                    back(rgb.data(), v210.data(), 6);
                    for (size_t i = 0; i < rgb.size(); ++i)
                    {
                        worst = std::max(worst, std::abs(rgb[i] - src[i]));
                    }
                }
            }
        }
        EXPECT_LE(worst, 1);
    }
}

TEST(SSEV210Test, RunsUnderTheFrameDriver)
{
    const int width = 12;
    const int rows = 5;
    const std::vector<uint8_t> src = Repeat({255, 255, 255, 255}, width * rows);
    std::vector<uint8_t> dst(32 * rows);
    SSE_Frame(SSE_BGRA8_To_v210_709, dst.data(), 32, src.data(), 4 * width, width, rows);
    EXPECT_EQ(dst, Repeat(FlatGroup(940, 512, 512), 2 * rows));
}

} // namespace
