#include "ekvsse/common/SSEDpxRgb.h"
#include "SSETestBytes.h"
#include "ekvsse/common/SSEFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

typedef void (*RowRoutine)(void*, const void*, int32_t);

struct Writer
{
    const char* name;
    RowRoutine routine;
    bool bigEndian;
};

// White gives 1020 in every field: 0xFF3FCFF0, stored as F0 CF 3F FF or FF 3F CF F0. A pixel of blue 0x11,
// green 0x22, red 0x33 gives 0x33 << 24 | 0x22 << 14 | 0x11 << 4 = 0x33088110. Five pixels: four through
// the vector path and one through the tail, 20 bytes exactly.
TEST(SSEDpxRgbTest, EightBitWritersFillTheTopOfEachField)
{
    struct Case
    {
        Writer writer;
        std::vector<uint8_t> white;
        std::vector<uint8_t> colour;
    };
    const Case cases[] = {
        {{"BGRA8_LE", SSE_BGRA8_To_DPX_LE, false}, {255, 255, 255, 255}, {0x11, 0x22, 0x33, 0x99}},
        {{"BGRA8_BE", SSE_BGRA8_To_DPX_BE, true}, {255, 255, 255, 255}, {0x11, 0x22, 0x33, 0x99}},
        {{"ARGB8_LE", SSE_ARGB8_To_DPX_LE, false}, {255, 255, 255, 255}, {0x99, 0x33, 0x22, 0x11}},
        {{"ARGB8_BE", SSE_ARGB8_To_DPX_BE, true}, {255, 255, 255, 255}, {0x99, 0x33, 0x22, 0x11}},
        {{"RGBA8_LE", SSE_RGBA8_To_DPX_LE, false}, {255, 255, 255, 255}, {0x33, 0x22, 0x11, 0x99}},
        {{"RGBA8_BE", SSE_RGBA8_To_DPX_BE, true}, {255, 255, 255, 255}, {0x33, 0x22, 0x11, 0x99}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.writer.name);
        std::vector<uint8_t> dst(20);
        c.writer.routine(dst.data(), Repeat(c.white, 5).data(), 5);
        EXPECT_EQ(dst, Repeat(c.writer.bigEndian ? std::vector<uint8_t>{0xFF, 0x3F, 0xCF, 0xF0}
                                                 : std::vector<uint8_t>{0xF0, 0xCF, 0x3F, 0xFF},
                              5));
        c.writer.routine(dst.data(), Repeat(c.colour, 5).data(), 5);
        EXPECT_EQ(dst, Repeat(c.writer.bigEndian ? std::vector<uint8_t>{0x33, 0x08, 0x81, 0x10}
                                                 : std::vector<uint8_t>{0x10, 0x81, 0x08, 0x33},
                              5));
    }
}

TEST(SSEDpxRgbTest, DeepWritersTakeTenBitsOfEachComponent)
{
    // 16-bit: 32767 and 65535 are both 1023 (0xFFFFFFFC); red 32 is 1, green 64 is 2, blue 96 is 3
    // (1 << 22 | 2 << 12 | 3 << 2 = 0x0040200C). Floats: blue 1.0 is 1023, green 0.5 is 511, red -1 is 0
    // (511 << 12 | 1023 << 2 = 0x001FFFFC).
    std::vector<uint8_t> b64a;
    for (int word : {32767, 65535, 32767, 0, 96, 64, 32, 0, 96, 64, 32, 0})
    {
        Put16(b64a, word);
    }
    std::vector<uint8_t> a64b;
    for (int word : {0, 32767, 65535, 32767, 0, 32, 64, 96, 0, 32, 64, 96})
    {
        Put16(a64b, word);
    }
    std::vector<uint8_t> bgrf;
    for (float value : {1.0f, 0.5f, -1.0f, 0.0f})
    {
        PutFloat(bgrf, value);
    }
    std::vector<uint8_t> frgb;
    for (float value : {0.0f, -1.0f, 0.5f, 1.0f})
    {
        PutFloat(frgb, value);
    }
    struct Case
    {
        Writer writer;
        const std::vector<uint8_t>* src;
        int count;
        std::vector<uint32_t> words;
    };
    const std::vector<uint32_t> deep = {0xFFFFFFFC, 0x0040200C, 0x0040200C};
    const Case cases[] = {
        {{"B64A_LE", SSE_B64A_To_DPX_LE, false}, &b64a, 3, deep},
        {{"B64A_BE", SSE_B64A_To_DPX_BE, true}, &b64a, 3, deep},
        {{"A64B_LE", SSE_A64B_To_DPX_LE, false}, &a64b, 3, deep},
        {{"A64B_BE", SSE_A64B_To_DPX_BE, true}, &a64b, 3, deep},
        {{"BGRF_LE", SSE_BGRF_To_DPX_LE, false}, &bgrf, 1, {0x001FFFFC}},
        {{"BGRF_BE", SSE_BGRF_To_DPX_BE, true}, &bgrf, 1, {0x001FFFFC}},
        {{"FRGB_LE", SSE_FRGB_To_DPX_LE, false}, &frgb, 1, {0x001FFFFC}},
        {{"FRGB_BE", SSE_FRGB_To_DPX_BE, true}, &frgb, 1, {0x001FFFFC}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.writer.name);
        std::vector<uint8_t> dst(4 * static_cast<size_t>(c.count));
        c.writer.routine(dst.data(), c.src->data(), c.count);
        std::vector<uint8_t> expected;
        for (uint32_t word : c.words)
        {
            (c.writer.bigEndian ? Put32BE : Put32LE)(expected, word);
        }
        // An odd third pixel is written like the others.
        EXPECT_EQ(dst, expected);
    }
}

TEST(SSEDpxRgbTest, ReadersTakeTheTopEightBitsWithAlpha255)
{
    // Red 1023 alone reads as blue 0, green 0, red 255; 0x33088110 as blue 0x11, green 0x22, red 0x33. Six
    // words: four through the vector path and two through the tail, 24 bytes exactly.
    std::vector<uint8_t> le;
    std::vector<uint8_t> be;
    for (uint32_t word : {0xFFC00000u, 0x33088110u, 0xFFC00000u, 0x33088113u, 0xFFC00000u, 0x33088110u})
    {
        Put32LE(le, word);
        Put32BE(be, word);
    }
    const std::vector<uint8_t> expected = Repeat({0, 0, 255, 255, 0x11, 0x22, 0x33, 255}, 3);
    std::vector<uint8_t> dst(24);
    SSE_DPX_BGRA8_LE(dst.data(), le.data(), 6);
    EXPECT_EQ(dst, expected);
    SSE_DPX_BGRA8_BE(dst.data(), be.data(), 6);
    EXPECT_EQ(dst, expected);
}

TEST(SSEDpxRgbTest, HalfWidthReadersKeepEveryOtherWord)
{
    std::vector<uint8_t> le;
    std::vector<uint8_t> be;
    for (int i = 0; i < 1920; ++i)
    {
        const uint32_t red = static_cast<uint32_t>(i % 256);
        const uint32_t word = i % 2 == 0 ? red << 24 : 0x00FFFFF0u;
        Put32LE(le, word);
        Put32BE(be, word);
    }
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        std::vector<uint8_t> dst(960 * 4);
        (bigEndian ? SSE_DPX_BE_To_BGRA8_HalfRes
                   : SSE_DPX_LE_To_BGRA8_HalfRes)(dst.data(), (bigEndian ? be : le).data(), 1920);
        for (int pixel = 0; pixel < 960; ++pixel)
        {
            ASSERT_EQ(dst[4 * pixel + 2], (2 * pixel) % 256) << pixel;
            ASSERT_EQ(dst[4 * pixel], 0) << pixel;
            ASSERT_EQ(dst[4 * pixel + 3], 255) << pixel;
        }
    }
    // Fewer than eight source pixels make no output pixel; 15 make four and leave the last seven unread.
    uint8_t untouched = 0x5A;
    SSE_DPX_LE_To_BGRA8_HalfRes(&untouched, le.data(), 7);
    EXPECT_EQ(untouched, 0x5A);
    const std::vector<uint8_t> fifteen(le.begin(), le.begin() + 15 * 4);
    std::vector<uint8_t> four(16);
    SSE_DPX_LE_To_BGRA8_HalfRes(four.data(), fifteen.data(), 15);
    EXPECT_EQ(four[4 * 3 + 2], 6);
}

// 8-bit RGB survives DPX words unchanged; 16-bit and float RGB come back within their 10-bit step.
TEST(SSEDpxRgbTest, RoundTripsThroughDpxWords)
{
    const int count = 257;
    std::vector<uint8_t> bgra(4 * count);
    for (int i = 0; i < count; ++i)
    {
        bgra[4 * i] = static_cast<uint8_t>(i);
        bgra[4 * i + 1] = static_cast<uint8_t>(255 - i);
        bgra[4 * i + 2] = static_cast<uint8_t>(i * 7);
        bgra[4 * i + 3] = 255;
    }
    std::vector<uint8_t> words(4 * count);
    std::vector<uint8_t> back(4 * count);
    SSE_BGRA8_To_DPX_BE(words.data(), bgra.data(), count);
    SSE_DPX_BGRA8_BE(back.data(), words.data(), count);
    EXPECT_EQ(back, bgra);

    std::vector<uint8_t> b64a;
    for (int i = 0; i < count; ++i)
    {
        for (int word : {i * 127, 32767 - i * 100, i * 31, 0})
        {
            Put16(b64a, word);
        }
    }
    SSE_B64A_To_DPX_LE(words.data(), b64a.data(), count);
    for (int i = 0; i < count; ++i)
    {
        const uint32_t word = Get32LE(words, 4 * static_cast<size_t>(i));
        const int expected[3] = {i * 31, 32767 - i * 100, i * 127};
        const int fields[3] = {static_cast<int>(word >> 22), static_cast<int>((word >> 12) & 0x3FF),
                               static_cast<int>((word >> 2) & 0x3FF)};
        for (int c = 0; c < 3; ++c)
        {
            // One 10-bit step is 32 on the 16-bit scale.
            EXPECT_LE(std::abs(fields[c] * 32 - expected[c]), 31) << i << "/" << c;
        }
    }
}

TEST(SSEDpxRgbTest, RunsUnderTheFrameDrivers)
{
    const int width = 16;
    std::vector<uint8_t> src;
    for (int row = 0; row < 4; ++row)
    {
        for (int i = 0; i < width; ++i)
        {
            Put32LE(src, static_cast<uint32_t>(row * 16 + i) << 24);
        }
    }
    // Half width and half height: source rows 0 and 2, pixels 0, 2, 4, ...
    std::vector<uint8_t> dst(2 * 8 * 4);
    SSE_Frame_HalfRes(SSE_DPX_LE_To_BGRA8_HalfRes, dst.data(), 8 * 4, src.data(), width * 4, width, 4);
    for (int row = 0; row < 2; ++row)
    {
        for (int pixel = 0; pixel < 8; ++pixel)
        {
            EXPECT_EQ(dst[row * 32 + 4 * pixel + 2], 2 * row * 16 + 2 * pixel);
        }
    }
}

} // namespace
