/*
 * Draws patterns with EKVTestPatternGen into byte buffers and compares what is stored with literal
 * levels, with expected edge positions or with another frame. Most tests go through Draw, which
 * uses a fresh generator and returns a Frame that knows its own row pitch; Frame's Y, Cb and Cr
 * then decode 10-bit YCbCr, while other formats are read through small per-format lambdas. The
 * tests share no mutable state, so they can run in any order. What a generator remembers between
 * calls, its Bayer phase, is checked by using one generator twice.
 */
#include "ekvstuff/common/EKVTestPatternGen.h"

#include "ekvstuff/common/EKVVideoLineUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Readers of the stored frames, written from the formats' published layouts.

uint32_t LittleWord(const uint8_t* bytes)
{
    // The bytes promote to int, so the last one is cast before its shift: a value of 128 or more
    // moved up 24 places would reach the sign bit. Bytes 01 02 03 04 give 0x04030201.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint32_t BigWord(const uint8_t* bytes)
{
    // The first byte is the one that lands in the top bits, so it carries the cast here. Bytes 01
    // 02 03 04 give 0x01020304.
    return static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

uint16_t Little16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// Sample i (Cb Y Cr Y ...) of a 10-bit YCbCr line: three per little-endian word at bits 0, 10 and 20.
uint16_t Sample10(const uint8_t* line, uint32_t i)
{
    // A sample does not cross a word, as the top two bits of the word are unused. Sample 4 is in
    // the word at byte 4, shifted down by 10.
    return (LittleWord(line + 4 * (i / 3)) >> (10 * (i % 3))) & 0x3FF;
}

// The same of the DPX form: big-endian words, at bits 22, 12 and 2.
uint16_t SampleDpx(const uint8_t* line, uint32_t i)
{
    // The shift falls as i rises, 22, 12, 2, so the first sample sits highest and the two lowest
    // bits stay out of the result.
    return (BigWord(line + 4 * (i / 3)) >> (22 - 10 * (i % 3))) & 0x3FF;
}

// Value i of a little-endian bit stream of values of the given width.
uint32_t BitStream(const uint8_t* bytes, uint32_t i, uint32_t bits)
{
    // Values may straddle bytes, so they are gathered bit by bit, lowest bit first. With 12-bit
    // values, value 1 starts at stream bit 12, which is bit 4 of byte 1, and ends at bit 7 of byte
    // 2.
    uint32_t value = 0;
    for (uint32_t b = 0; b < bits; ++b)
    {
        const uint32_t bit = i * bits + b;
        value |= ((bytes[bit / 8] >> (bit % 8)) & 1u) << b;
    }
    return value;
}

// Holds a drawn buffer with the geometry needed to address it. Y, Cb and Cr are meaningful for
// EKV_PixelFormat_YCbCr10 alone; Line suits other formats too, as long as their lines lie rowBytes
// apart. Nothing checks bounds, so callers must keep line and x inside the raster.
struct Frame
{
    std::vector<uint8_t> bytes;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rowBytes = 0;
    // The cast makes the multiplication run in size_t, before the product could wrap in 32 bits.
    const uint8_t* Line(uint32_t line) const { return bytes.data() + static_cast<size_t>(line) * rowBytes; }
    // Luma takes the odd places of the Cb Y Cr Y order. Pixel 3 is sample 7: word 2, shifted by
    // 10.
    uint16_t Y(uint32_t line, uint32_t x) const { return Sample10(Line(line), 2 * x + 1); }
    // Cb and Cr of the pixel pair that holds x.
    uint16_t Cb(uint32_t line, uint32_t x) const { return Sample10(Line(line), 4 * (x / 2)); }
    // The halving drops the low bit of x, so pixels 4 and 5 both read sample 10.
    uint16_t Cr(uint32_t line, uint32_t x) const { return Sample10(Line(line), 4 * (x / 2) + 2); }
    // Compares the full pitch, so bytes after the last pixel have to match as well.
    bool SameLines(uint32_t a, uint32_t b) const { return std::memcmp(Line(a), Line(b), rowBytes) == 0; }
};

// Uses a new generator per call, so no Bayer phase from an earlier draw can leak in. It reports a
// refused draw with EXPECT_TRUE, because the ASSERT macros return without a value and cannot stand
// in a function that returns a Frame.
Frame Draw(EKVTestPatternSelect select, uint32_t width, uint32_t height, EKV_PixelFormat format,
           EKV_BayerColorPhase phase = EKV_BayerColorPhase_RGGB)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    // The pitch comes from the format and width and not from the size of the buffer, so tests can
    // hold the two against each other.
    frame.rowBytes = EKV_CalcRowBytesForFormat(format, width);
    EKVTestPatternGen generator;
    EXPECT_TRUE(generator.DrawTestPattern(select, width, height, format, phase, frame.bytes))
        << select << " " << width << "x" << height << " format " << format;
    return frame;
}

// Levels of the eight full bars from left to right, white (940, 512, 512) to black (64, 512, 512).
// The three arrays are parallel: one index must mean the same bar in each.
const uint16_t kBars100HDY[8] = {940, 877, 754, 690, 314, 250, 127, 64};
const uint16_t kBars100HDCb[8] = {512, 64, 615, 167, 857, 409, 960, 512};
const uint16_t kBars100HDCr[8] = {512, 553, 64, 105, 919, 960, 471, 512};

// The first pixel from `from` on whose luma differs from the one at `from`.
uint32_t NextChange(const Frame& frame, uint32_t line, uint32_t from)
{
    const uint16_t y = frame.Y(line, from);
    uint32_t x = from;
    // The width test has to come first, since it keeps Y from reading past the line. If the level
    // never changes, the result is the width itself.
    while (x < frame.width && frame.Y(line, x) == y)
    {
        ++x;
    }
    return x;
}

} // namespace

TEST(EKVTestPatternGenTest, Bars1080InTenBitYCbCr)
{
    const Frame frame = Draw(EKVTestPatternSelect_ColorBars100, 1920, 1080, EKV_PixelFormat_YCbCr10);
    // 1920 pixels are 3840 samples, three to a word, so 1280 words or 5120 bytes a line. A wrong
    // size has to stop the test, as the reads below depend on it.
    ASSERT_EQ(frame.bytes.size(), 1080u * 5120u);
    for (uint32_t bar = 0; bar < 8; ++bar)
    {
        // The middle of a 240-pixel bar, well away from the soft edges; bar 3 is read at pixel
        // 840.
        const uint32_t inside = bar * 240 + 120;
        EXPECT_EQ(frame.Y(0, inside), kBars100HDY[bar]) << bar;
        EXPECT_EQ(frame.Cb(0, inside), kBars100HDCb[bar]) << bar;
        EXPECT_EQ(frame.Cr(0, inside), kBars100HDCr[bar]) << bar;
    }
    for (uint32_t k = 1; k < 8; ++k)
    {
        // Each bar holds its level until near 240 k, where the change to the next begins.
        const uint32_t change = NextChange(frame, 0, 240 * k - 16);
        // The search starts 16 pixels before the edge, where the old level still holds. For k = 1
        // it starts at 224 and the first different luma must lie from 240 to 250.
        EXPECT_GE(change, 240 * k) << k;
        EXPECT_LE(change, 240 * k + 10) << k;
        // Twenty pixels past the boundary the transition is over and the new level must be exact.
        EXPECT_EQ(frame.Y(0, 240 * k + 20), kBars100HDY[k]) << k;
    }
    for (uint32_t line = 1; line < 1080; ++line)
    {
        ASSERT_TRUE(frame.SameLines(0, line)) << line;
    }
}

// Compares the 3840-wide raster with the 1920-wide one sample by sample, then checks the bar edges
// and the line boundaries at doubled positions.
TEST(EKVTestPatternGenTest, UltraHDDoublesLinesAndPixels)
{
    const Frame hd = Draw(EKVTestPatternSelect_ColorBars100, 1920, 1080, EKV_PixelFormat_YCbCr10);
    const Frame uhd = Draw(EKVTestPatternSelect_ColorBars100, 3840, 2160, EKV_PixelFormat_YCbCr10);
    ASSERT_EQ(uhd.bytes.size(), 2160u * EKV_CalcRowBytesForFormat(EKV_PixelFormat_YCbCr10, 3840));
    // The unit that is repeated is the pixel pair, four samples Cb Y Cr Y, so that chroma stays
    // with its own luma. 1920 pixels make 960 pairs.
    for (uint32_t pair = 0; pair < 960; ++pair)
    {
        for (uint32_t s = 0; s < 4; ++s)
        {
            // HD pair p appears as pairs 2p and 2p + 1. For p = 5, samples 20 to 23 must be found
            // at 40 to 43 and again at 44 to 47.
            const uint16_t source = Sample10(hd.Line(0), 4 * pair + s);
            ASSERT_EQ(Sample10(uhd.Line(0), 8 * pair + s), source) << pair;
            ASSERT_EQ(Sample10(uhd.Line(0), 8 * pair + 4 + s), source) << pair;
        }
    }
    for (uint32_t k = 1; k < 8; ++k)
    {
        // The start and the tolerance are twice those of the 1080 test: 32 pixels before the edge
        // and up to 20 after it.
        const uint32_t change = NextChange(uhd, 0, 480 * k - 32);
        EXPECT_GE(change, 480 * k) << k;
        EXPECT_LE(change, 480 * k + 20) << k;
    }
    for (uint32_t line = 1; line < 2160; ++line)
    {
        ASSERT_TRUE(uhd.SameLines(0, line)) << line;
    }

    // A 4096-wide line holds the same 3840 pixels and black after them; the line sweep's segments double.
    const Frame wide = Draw(EKVTestPatternSelect_LineSweep, 4096, 2160, EKV_PixelFormat_YCbCr10);
    const Frame sweep = Draw(EKVTestPatternSelect_LineSweep, 3840, 2160, EKV_PixelFormat_YCbCr10);
    // The lines chosen are the first and last of the three vertical segments, so a boundary that
    // is off by one shows up.
    for (uint32_t line : {0u, 363u, 364u, 1803u, 1804u, 2159u})
    {
        // Six pixels are twelve samples in four words, 16 bytes, so the shared part of the line is
        // 10240 bytes. The pitch of the two frames need not agree for this comparison.
        EXPECT_EQ(std::memcmp(wide.Line(line), sweep.Line(line), 3840 / 6 * 16), 0) << line;
        for (uint32_t x = 3840; x < 4096; ++x)
        {
            ASSERT_EQ(wide.Y(line, x), 64) << line << " " << x;
            ASSERT_EQ(wide.Cb(line, x), 512) << line << " " << x;
            ASSERT_EQ(wide.Cr(line, x), 512) << line << " " << x;
        }
    }
    EXPECT_TRUE(wide.SameLines(0, 363));
    EXPECT_FALSE(wide.SameLines(363, 364)) << "line 182 of 1080 begins the sweep at line 364";
    EXPECT_TRUE(wide.SameLines(364, 1803));
    EXPECT_FALSE(wide.SameLines(1803, 1804)) << "line 902 of 1080 ends it at 1804";
}

// A 2048 by 1556 frame carries lines of 1920 pixels followed by 128 black columns, with line
// boundaries of its own for the sweep.
TEST(EKVTestPatternGenTest, FilmRasterUsesTheHDLines)
{
    const Frame bars = Draw(EKVTestPatternSelect_ColorBars100, 2048, 1556, EKV_PixelFormat_YCbCr10);
    for (uint32_t line : {0u, 777u, 1555u})
    {
        // Pixel 120 is the middle of the first 240-pixel bar and pixel 1800, which is 7 x 240 +
        // 120, the middle of the last.
        EXPECT_EQ(bars.Y(line, 120), 940);
        EXPECT_EQ(bars.Y(line, 1800), 64);
        for (uint32_t x = 1920; x < 2048; ++x)
        {
            ASSERT_EQ(bars.Y(line, x), 64) << x;
            ASSERT_EQ(bars.Cb(line, x), 512) << x;
            ASSERT_EQ(bars.Cr(line, x), 512) << x;
        }
    }
    const Frame sweep = Draw(EKVTestPatternSelect_LineSweep, 2048, 1556, EKV_PixelFormat_YCbCr10);
    EXPECT_TRUE(sweep.SameLines(0, 261));
    EXPECT_FALSE(sweep.SameLines(261, 262));
    EXPECT_TRUE(sweep.SameLines(262, 1298));
    EXPECT_FALSE(sweep.SameLines(1298, 1299));
    EXPECT_TRUE(sweep.SameLines(1299, 1555));
}

// Reads single lines near the top of the check field and around the change to the lower part, on
// five rasters.
TEST(EKVTestPatternGenTest, CheckFieldLevelsAndMarkedLines)
{
    struct Row
    {
        uint32_t width, height, line;
        // firstY is the luma of pixel 0 alone, y that of pixels 1 and 400, and c is the level of
        // both chroma samples. The first pixel is separate because some lines carry a mark there.
        uint16_t firstY, y, c;
    };
    const Row rows[] = {
        {1920, 1080, 0, 400, 408, 768},   {1920, 1080, 1, 408, 408, 768},   {1920, 1080, 2, 400, 408, 768},
        {1920, 1080, 542, 408, 408, 768}, {1920, 1080, 543, 272, 272, 512}, {1280, 720, 0, 400, 408, 768},
        {1280, 720, 1, 400, 408, 768},    {1280, 720, 2, 408, 408, 768},    {1280, 720, 361, 272, 272, 512},
        {720, 486, 0, 408, 408, 768},     {720, 486, 243, 272, 272, 512},   {720, 576, 287, 408, 408, 768},
        {720, 576, 288, 272, 272, 512},   {2048, 1556, 2, 400, 408, 768},   {2048, 1556, 781, 408, 408, 768},
        {2048, 1556, 782, 272, 272, 512},
    };
    for (const Row& row : rows)
    {
        const Frame frame =
            Draw(EKVTestPatternSelect_CheckField, row.width, row.height, EKV_PixelFormat_YCbCr10);
        // The same assertions serve every row of the table, so the trace tells which raster and
        // line failed.
        SCOPED_TRACE(std::to_string(row.height) + " line " + std::to_string(row.line));
        EXPECT_EQ(frame.Y(row.line, 0), row.firstY);
        EXPECT_EQ(frame.Y(row.line, 1), row.y);
        EXPECT_EQ(frame.Y(row.line, 400), row.y);
        EXPECT_EQ(frame.Cb(row.line, 400), row.c);
        EXPECT_EQ(frame.Cr(row.line, 400), row.c);
    }
}

// Samples the flat field at its centre and left edge, and the stacked segments of the multi
// pattern at chosen lines.
TEST(EKVTestPatternGenTest, FlatFieldAndPlugeLevels)
{
    const Frame flat = Draw(EKVTestPatternSelect_FlatField, 720, 486, EKV_PixelFormat_YCbCr10);
    EXPECT_EQ(flat.Y(100, 360), 511);
    // The field is not level right up to its edge: pixel 0 must be darker than the 511 at the
    // centre.
    EXPECT_LT(flat.Y(100, 0), 511);
    const Frame flat576 = Draw(EKVTestPatternSelect_FlatField, 720, 576, EKV_PixelFormat_YCbCr10);
    EXPECT_EQ(flat576.Y(100, 360), 502);
    const Frame multi = Draw(EKVTestPatternSelect_MultiPattern, 1920, 1080, EKV_PixelFormat_YCbCr10);
    // Bars, 75% bars, ramp, multiburst, then the PLUGE from line 864.
    EXPECT_EQ(multi.Y(0, 600), 754);
    // The same column as the line above, now in the 75% bars. 754 is 690 steps above black; three
    // quarters of that is 517.5, and added to 64 it is stored as 581.
    EXPECT_EQ(multi.Y(216, 600), 581);
    EXPECT_EQ(multi.Y(864, 480), 502);
    // The three PLUGE levels lie 60 steps below black, at black and 60 above it: 4, 64 and 124.
    // They are read in the right half, from pixel 960 on, on the first and last lines of the
    // segment.
    EXPECT_EQ(multi.Y(864, 960 + 160), 4);
    EXPECT_EQ(multi.Y(1079, 960 + 480), 64);
    EXPECT_EQ(multi.Y(1079, 960 + 800), 124);
}

// Draws two patterns without colour in thirteen formats and asks a per-format predicate about each
// pixel. It then uses the same patterns to show that grey does not depend on the Bayer phase.
TEST(EKVTestPatternGenTest, LumaOnlyPatternsHaveNeutralChromaInEveryFormat)
{
    // Every format's reading of "no colour": chroma 512 (128 in 8 bits), or equal red, green and blue.
    struct Check
    {
        EKV_PixelFormat format;
        // Given the start of a line and a pixel index, says whether that pixel has no colour. The
        // YCbCr versions look at one chroma sample per pixel, Cb for even x and Cr for odd, so
        // walking along the line covers both.
        std::function<bool(const uint8_t* line, uint32_t x)> neutral;
    };
    // The 8-bit RGB entries compare three of the four bytes: bytes 0 to 2 for ARGB8 and ABGR8,
    // bytes 1 to 3 for RGBA8. The remaining byte is left out because it need not equal the
    // colours.
    const Check checks[] = {
        {EKV_PixelFormat_YCbCr10, [](const uint8_t* l, uint32_t x) { return Sample10(l, 2 * x) == 512; }},
        {EKV_PixelFormat_YCbCr_DPX, [](const uint8_t* l, uint32_t x) { return SampleDpx(l, 2 * x) == 512; }},
        {EKV_PixelFormat_YCbCr8, [](const uint8_t* l, uint32_t x) { return l[2 * x] == 128; }},
        {EKV_PixelFormat_YUY28, [](const uint8_t* l, uint32_t x) { return l[2 * x + 1] == 128; }},
        {EKV_PixelFormat_ARGB8,
         [](const uint8_t* l, uint32_t x) { return l[4 * x] == l[4 * x + 1] && l[4 * x] == l[4 * x + 2]; }},
        {EKV_PixelFormat_RGBA8, [](const uint8_t* l, uint32_t x)
         { return l[4 * x + 1] == l[4 * x + 2] && l[4 * x + 1] == l[4 * x + 3]; }},
        {EKV_PixelFormat_ABGR8,
         [](const uint8_t* l, uint32_t x) { return l[4 * x] == l[4 * x + 1] && l[4 * x] == l[4 * x + 2]; }},
        {EKV_PixelFormat_RGB10,
         [](const uint8_t* l, uint32_t x)
         {
             // Three 10-bit fields at bits 0, 10 and 20 of a little-endian word, compared with the
             // lowest one.
             const uint32_t w = LittleWord(l + 4 * x);
             return (w & 0x3FF) == ((w >> 10) & 0x3FF) && (w & 0x3FF) == ((w >> 20) & 0x3FF);
         }},
        {EKV_PixelFormat_RGB_DPX,
         [](const uint8_t* l, uint32_t x)
         {
             const uint32_t w = BigWord(l + 4 * x);
             return ((w >> 22) & 0x3FF) == ((w >> 12) & 0x3FF) && ((w >> 22) & 0x3FF) == ((w >> 2) & 0x3FF);
         }},
        {EKV_PixelFormat_RGB_DPX_LE,
         [](const uint8_t* l, uint32_t x)
         {
             // Same field positions as the big-endian DPX form, 22, 12 and 2; just the byte order
             // of the word differs.
             const uint32_t w = LittleWord(l + 4 * x);
             return ((w >> 22) & 0x3FF) == ((w >> 12) & 0x3FF) && ((w >> 22) & 0x3FF) == ((w >> 2) & 0x3FF);
         }},
        {EKV_PixelFormat_RGB10_PACK,
         [](const uint8_t* l, uint32_t x)
         {
             // One byte per colour plus a fourth byte with two more bits for each, at bits 0, 2
             // and 4. Both parts must agree for the colours to be equal.
             const uint8_t* p = l + 4 * x;
             return p[0] == p[1] && p[0] == p[2] && (p[3] & 3) == ((p[3] >> 2) & 3) &&
                    (p[3] & 3) == ((p[3] >> 4) & 3);
         }},
        {EKV_PixelFormat_RGB12,
         [](const uint8_t* l, uint32_t x)
         {
             // A pixel takes 36 bits, so odd pixels start in the middle of a byte and need the bit
             // reader. Pixel 1 is made of values 3, 4 and 5.
             return BitStream(l, 3 * x, 12) == BitStream(l, 3 * x + 1, 12) &&
                    BitStream(l, 3 * x, 12) == BitStream(l, 3 * x + 2, 12);
         }},
        {EKV_PixelFormat_RGB16,
         [](const uint8_t* l, uint32_t x) {
             return Little16(l + 6 * x) == Little16(l + 6 * x + 2) &&
                    Little16(l + 6 * x) == Little16(l + 6 * x + 4);
         }},
    };
    // Every format at SD; the HD matrix in two of them.
    struct Size
    {
        uint32_t width;
        uint32_t height;
        // When false, the size is drawn in YCbCr10 and ARGB8 alone, which keeps one YCbCr and one
        // RGB path covered at that size.
        bool allFormats;
    };
    for (const Size& size : {Size{720, 486, true}, Size{1280, 720, false}})
    {
        for (EKVTestPatternSelect select : {EKVTestPatternSelect_Multiburst, EKVTestPatternSelect_LineSweep})
        {
            for (const Check& check : checks)
            {
                if (!size.allFormats && check.format != EKV_PixelFormat_YCbCr10 &&
                    check.format != EKV_PixelFormat_ARGB8)
                {
                    continue;
                }
                const Frame frame = Draw(select, size.width, size.height, check.format);
                for (uint32_t line : {0u, size.height / 2, size.height - 1})
                {
                    for (uint32_t x = 0; x < size.width; ++x)
                    {
                        // ASSERT ends the test at the first coloured pixel, where EXPECT would
                        // report a whole line of them.
                        ASSERT_TRUE(check.neutral(frame.Line(line), x))
                            << "pattern " << select << " format " << check.format << " line " << line << " x "
                            << x;
                    }
                }
            }
        }
    }
    // Grey is the same in every Bayer phase; the colour bars are not.
    for (EKV_PixelFormat bayer : {EKV_PixelFormat_Bayer10_DPX_LJ, EKV_PixelFormat_Bayer12_DPX_LJ,
                                  EKV_PixelFormat_Bayer10_Packed, EKV_PixelFormat_Bayer12_Packed})
    {
        for (EKVTestPatternSelect select : {EKVTestPatternSelect_Multiburst, EKVTestPatternSelect_LineSweep})
        {
            // With red, green and blue equal, it does not matter which colour a Bayer position
            // picks, so the two buffers must match byte for byte.
            EXPECT_EQ(Draw(select, 720, 486, bayer, EKV_BayerColorPhase_RGGB).bytes,
                      Draw(select, 720, 486, bayer, EKV_BayerColorPhase_BGGR).bytes)
                << "pattern " << select << " format " << bayer;
        }
        // The counterpart to the grey check: without it, a phase that had no effect at all would
        // pass too.
        EXPECT_NE(Draw(EKVTestPatternSelect_ColorBars100, 720, 486, bayer, EKV_BayerColorPhase_RGGB).bytes,
                  Draw(EKVTestPatternSelect_ColorBars100, 720, 486, bayer, EKV_BayerColorPhase_BGGR).bytes)
            << "format " << bayer;
    }
}

// Uses the RGB16 drawing of a pattern as the reference. For each pixel it picks the one colour the
// Bayer position keeps, drops the bits the format has no room for and compares that with the
// packed sample. The border pattern is stored in another layout and is checked separately at the
// end.
TEST(EKVTestPatternGenTest, BayerFormatsPackEveryPatternButTheBorder)
{
    const uint32_t width = 720;
    const uint32_t height = 486;
    // Phase 1: red and green on even lines, green and blue on odd ones. Colour 0 red, 1 green, 2 blue.
    auto colour = [](uint32_t line, uint32_t x)
    { return line % 2 == 0 ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2); };
    struct Bayer
    {
        EKV_PixelFormat format;
        // The stored sample of pixel x of the line at `line`, and the line's pitch.
        std::function<uint32_t(const uint8_t*, uint32_t)> sample;
        // Bytes from one packed line to the next, stated here because Frame's rowBytes is not the
        // step between packed lines. For 720 pixels the table gives 960, 1440, 960 and 1080.
        uint32_t pitch;
        // Low bits dropped from the 16-bit reference: 6 leave ten bits and 4 leave twelve. With a
        // shift of 6, 65280 becomes 1020.
        uint32_t shift;
    };
    // The 10-bit DPX entry puts its first pixel lowest, at bits 2, 12 and 22, the reverse of the
    // RGB DPX order. The packed 10-bit samples fill 900 bytes for 720 pixels, yet their pitch is
    // 960, so lines must be stepped by pitch and not by the bits used.
    const Bayer formats[] = {
        {EKV_PixelFormat_Bayer10_DPX_LJ,
         [](const uint8_t* l, uint32_t x)
         { return (LittleWord(l + 4 * (x / 3)) >> (2 + 10 * (x % 3))) & 0x3FF; },
         (width + 2) / 3 * 4, 6},
        {EKV_PixelFormat_Bayer12_DPX_LJ, [](const uint8_t* l, uint32_t x) { return Little16(l + 2 * x); },
         2 * width, 0},
        {EKV_PixelFormat_Bayer10_Packed, [](const uint8_t* l, uint32_t x) { return BitStream(l, x, 10); },
         (width + 2) / 3 * 4, 6},
        {EKV_PixelFormat_Bayer12_Packed, [](const uint8_t* l, uint32_t x) { return BitStream(l, x, 12); },
         width * 3 / 2, 4},
    };
    for (uint32_t select = 0; select < EKVTestPatternSelect_Count; ++select)
    {
        if (select == EKVTestPatternSelect_Border)
        {
            continue;
        }
        // The computed patterns are drawn on fewer lines, with the line pitches of the same width.
        const uint32_t lines = select < EKVTestPatternSelect_Black ? height : 6;
        // Draw's default phase, RGGB, is the one the colour lambda describes; a different phase
        // here would need a different lambda.
        const Frame rgb =
            Draw(static_cast<EKVTestPatternSelect>(select), width, lines, EKV_PixelFormat_RGB16);
        for (const Bayer& bayer : formats)
        {
            const Frame frame = Draw(static_cast<EKVTestPatternSelect>(select), width, lines, bayer.format);
            // Two neighbouring lines at the top and two in the middle take in both parities, and
            // so both kinds of Bayer line.
            for (uint32_t line : {0u, 1u, lines / 2, lines / 2 + 1, lines - 1})
            {
                // Steps by the packed pitch instead of calling frame.Line, which would land on the
                // wrong bytes.
                const uint8_t* packed = frame.bytes.data() + static_cast<size_t>(line) * bayer.pitch;
                for (uint32_t x = 0; x < width; ++x)
                {
                    const uint16_t expected = Little16(rgb.Line(line) + 6 * x + 2 * colour(line, x));
                    ASSERT_EQ(bayer.sample(packed, x), expected >> bayer.shift)
                        << "pattern " << select << " format " << bayer.format << " line " << line << " x "
                        << x;
                }
            }
        }
    }

    // The border keeps each line as 16-bit RGB of six bytes a pixel (red, green, blue) in whole rows: white
    // (Y 940) is 876 steps above black in a range of 876, the full 16-bit white of 1020 x 64, black 0. The
    // first and last lines are white, the lines between black with white first and last pixels, so the
    // right border sits at the row's last six bytes.
    const uint16_t white = 1020 * 64;
    for (const Bayer& bayer : formats)
    {
        SCOPED_TRACE(bayer.format);
        const Frame frame = Draw(EKVTestPatternSelect_Border, width, 4, bayer.format);
        // Four lines of 720 pixels at six bytes each, 17280 bytes. Here the lines do lie rowBytes
        // apart, so the reads below can use Line.
        ASSERT_EQ(frame.bytes.size(), 4u * 6 * width);
        for (uint32_t line = 0; line < 4; ++line)
        {
            // The two pixels at each end show that the side border is one pixel wide, and the
            // middle one that the inside is black.
            for (uint32_t x : {0u, 1u, width / 2, width - 2, width - 1})
            {
                const bool lit = line == 0 || line == 3 || x == 0 || x == width - 1;
                for (uint32_t sample = 0; sample < 3; ++sample)
                {
                    EXPECT_EQ(Little16(frame.Line(line) + 6 * x + 2 * sample), lit ? white : 0)
                        << "line " << line << " x " << x << " sample " << sample;
                }
            }
        }
    }
}

// A phase given to one call has to hold for later calls on the same generator that do not name
// one.
TEST(EKVTestPatternGenTest, PhaseStaysForLaterCalls)
{
    EKVTestPatternGen generator;
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    ASSERT_TRUE(generator.DrawTestPattern(EKVTestPatternSelect_ColorBars75, 720, 486,
                                          EKV_PixelFormat_Bayer12_DPX_LJ, EKV_BayerColorPhase_BGGR, first));
    // Calls the overload without a phase; it must reuse the BGGR of the call before and give
    // identical bytes.
    ASSERT_TRUE(generator.DrawTestPattern(EKVTestPatternSelect_ColorBars75, 720, 486,
                                          EKV_PixelFormat_Bayer12_DPX_LJ, second));
    EXPECT_EQ(first, second);
    EKVTestPatternGen fresh;
    std::vector<uint8_t> defaultPhase;
    ASSERT_TRUE(fresh.DrawTestPattern(EKVTestPatternSelect_ColorBars75, 720, 486,
                                      EKV_PixelFormat_Bayer12_DPX_LJ, defaultPhase));
    // A generator that was never given a phase must differ. Otherwise the equality above could
    // hold merely because BGGR was the default.
    EXPECT_NE(first, defaultPhase);
    // Blue, green on even lines: pixel 20 of line 0 (in the white bar) and pixel 200 (yellow, no blue).
    const Frame rgb = Draw(EKVTestPatternSelect_ColorBars75, 720, 486, EKV_PixelFormat_RGB16);
    EXPECT_EQ(Little16(first.data() + 2 * 200), Little16(rgb.Line(0) + 6 * 200 + 4));
    EXPECT_EQ(Little16(first.data() + 2 * 201), Little16(rgb.Line(0) + 6 * 201 + 2));
}

// Separates two kinds of refusal: a raster the segment patterns do not have, where the buffer is
// still sized, and an empty frame, where the buffer is not touched.
TEST(EKVTestPatternGenTest, UnsupportedSizesAndSelections)
{
    EKVTestPatternGen generator;
    for (uint32_t select = 0; select < 16; ++select)
    {
        std::vector<uint8_t> buffer;
        // Selections 0 to 7 need a known raster and fail at 800 by 600; 8 to 15 are computed for
        // the given size and succeed.
        EXPECT_EQ(generator.DrawTestPattern(static_cast<EKVTestPatternSelect>(select), 800, 600,
                                            EKV_PixelFormat_YCbCr10, buffer),
                  select >= 8)
            << select;
        // The size is checked after a refusal as well, so callers get a full-size buffer along
        // with the false result.
        EXPECT_EQ(buffer.size(), 600u * EKV_CalcRowBytesForFormat(EKV_PixelFormat_YCbCr10, 800)) << select;
    }
    std::vector<uint8_t> buffer;
    // 16 is the first value past the selections tried above, and it must fail even on a raster
    // that is supported.
    EXPECT_FALSE(generator.DrawTestPattern(static_cast<EKVTestPatternSelect>(16), 720, 486,
                                           EKV_PixelFormat_YCbCr10, buffer));

    // An empty frame leaves the buffer alone.
    std::vector<uint8_t> untouched(10, 0xAB);
    EXPECT_FALSE(
        generator.DrawTestPattern(EKVTestPatternSelect_White, 0, 486, EKV_PixelFormat_YCbCr10, untouched));
    EXPECT_FALSE(
        generator.DrawTestPattern(EKVTestPatternSelect_White, 720, 0, EKV_PixelFormat_YCbCr10, untouched));
    // This pixel format is refused in the same way as a zero width or height, before the buffer is
    // resized.
    EXPECT_FALSE(
        generator.DrawTestPattern(EKVTestPatternSelect_White, 720, 486, EKV_PixelFormat_DVCPRO, untouched));
    // One comparison after the three calls is enough, since a change by any of them would remain
    // visible.
    EXPECT_EQ(untouched, std::vector<uint8_t>(10, 0xAB));
}

// Pins down the patterns computed from pixel coordinates, at small sizes where the expected values
// can be worked out by hand.
TEST(EKVTestPatternGenTest, ComputedPatternsInTenBitYCbCr)
{
    const Frame white = Draw(EKVTestPatternSelect_White, 12, 2, EKV_PixelFormat_YCbCr10);
    const Frame black = Draw(EKVTestPatternSelect_Black, 12, 2, EKV_PixelFormat_YCbCr10);
    for (uint32_t x = 0; x < 12; ++x)
    {
        EXPECT_EQ(white.Y(1, x), 940);
        EXPECT_EQ(white.Cb(1, x), 512);
        EXPECT_EQ(black.Y(1, x), 64);
        EXPECT_EQ(black.Cr(1, x), 512);
    }

    // Both samples of pixel x carry 64 + x mod 877; the slanted ramp starts line y at 64 + y mod 876.
    const Frame ramp = Draw(EKVTestPatternSelect_LinearRamp, 1000, 2, EKV_PixelFormat_YCbCr10);
    const Frame slant = Draw(EKVTestPatternSelect_SlantRamp, 1000, 880, EKV_PixelFormat_YCbCr10);
    struct Point
    {
        uint32_t line, x, ramp, slant;
    };
    const Point points[] = {{0, 0, 64, 64},    {0, 1, 65, 65},   {1, 876, 940, 64},
                            {1, 877, 64, 65},  {10, 0, 64, 74},  {10, 867, 931, 64},
                            {875, 1, 65, 940}, {876, 0, 64, 64}, {879, 999, 186, 189}};
    for (const Point& p : points)
    {
        // The ramp frame has two lines, hence the remainder; its values do not depend on the line.
        EXPECT_EQ(Sample10(ramp.Line(p.line % 2), 2 * p.x), p.ramp) << p.x;
        EXPECT_EQ(Sample10(ramp.Line(p.line % 2), 2 * p.x + 1), p.ramp) << p.x;
        EXPECT_EQ(Sample10(slant.Line(p.line), 2 * p.x), p.slant) << p.line << " " << p.x;
        EXPECT_EQ(Sample10(slant.Line(p.line), 2 * p.x + 1), p.slant) << p.line << " " << p.x;
    }

    // Zone plate of 100 x 100, amplitude 0.9: luma and the pixel's chroma sample.
    const Frame zone = Draw(EKVTestPatternSelect_ZonePlate, 100, 100, EKV_PixelFormat_YCbCr10);
    struct Zone
    {
        uint32_t line, x, y, c;
    };
    const Zone zones[] = {{0, 0, 779, 795}, {40, 30, 895, 914}, {50, 49, 508, 518}, {50, 50, 502, 512}};
    for (const Zone& z : zones)
    {
        EXPECT_EQ(Sample10(zone.Line(z.line), 2 * z.x + 1), z.y) << z.line << " " << z.x;
        EXPECT_EQ(Sample10(zone.Line(z.line), 2 * z.x), z.c) << z.line << " " << z.x;
    }

    // The smallest useful border: white first and last lines, and between them white at pixels 0
    // and 7 alone.
    const Frame border = Draw(EKVTestPatternSelect_Border, 8, 4, EKV_PixelFormat_YCbCr10);
    for (uint32_t x = 0; x < 8; ++x)
    {
        EXPECT_EQ(border.Y(0, x), 940);
        EXPECT_EQ(border.Y(3, x), 940);
        EXPECT_EQ(border.Y(1, x), x == 0 || x == 7 ? 940 : 64) << x;
    }
}

// Checks two patterns that split the frame into four, including how they treat an odd height and
// chroma shared across a mark.
TEST(EKVTestPatternGenTest, QuadrantPatterns)
{
    // An odd height leaves the last line as it was.
    Frame quadrants;
    quadrants.width = 8;
    quadrants.height = 5;
    quadrants.rowBytes = EKV_CalcRowBytesForFormat(EKV_PixelFormat_YCbCr10, 8);
    // Filled by hand and not through Draw, because the buffer must hold a known byte before the
    // call. It already has its final size, so whatever the generator does not write can still be
    // seen.
    quadrants.bytes.assign(5u * quadrants.rowBytes, 0xAB);
    EKVTestPatternGen generator;
    ASSERT_TRUE(generator.DrawTestPattern(EKVTestPatternSelect_ColorQuadrant, 8, 5, EKV_PixelFormat_YCbCr10,
                                          quadrants.bytes));
    struct Expect
    {
        uint32_t line, x;
        uint16_t y, cb, cr;
    };
    const Expect quadrant[] = {{0, 0, 844, 350, 528},
                               {1, 3, 844, 350, 528},
                               {0, 4, 833, 532, 431},
                               {2, 0, 775, 387, 365},
                               {3, 7, 623, 556, 667}};
    for (const Expect& e : quadrant)
    {
        EXPECT_EQ(quadrants.Y(e.line, e.x), e.y) << e.line << " " << e.x;
        EXPECT_EQ(quadrants.Cb(e.line, e.x), e.cb) << e.line << " " << e.x;
        EXPECT_EQ(quadrants.Cr(e.line, e.x), e.cr) << e.line << " " << e.x;
    }
    for (uint32_t i = 0; i < quadrants.rowBytes; ++i)
    {
        ASSERT_EQ(quadrants.Line(4)[i], 0xAB) << i;
    }

    const Frame border = Draw(EKVTestPatternSelect_QuadrantBorder, 16, 8, EKV_PixelFormat_YCbCr10);
    // Quadrants are 8 pixels by 4 lines. A left mark changes the luma of one pixel, 312 at pixel 0
    // and 64 at pixel 1, but the chroma of both, as a pair shares it. A right mark takes both
    // pixels of its pair, 6 and 7. The last two entries are plain black inside a quadrant.
    const Expect marks[] = {
        {0, 5, 249, 412, 948}, {7, 12, 249, 412, 948}, {4, 9, 127, 948, 472},  {1, 0, 312, 849, 908},
        {1, 1, 64, 849, 908},  {1, 6, 688, 175, 117},  {1, 7, 688, 175, 117},  {3, 8, 312, 849, 908},
        {3, 9, 64, 849, 908},  {6, 14, 688, 175, 117}, {6, 15, 688, 175, 117}, {2, 3, 64, 512, 512},
        {5, 10, 64, 512, 512},
    };
    for (const Expect& e : marks)
    {
        EXPECT_EQ(border.Y(e.line, e.x), e.y) << e.line << " " << e.x;
        EXPECT_EQ(border.Cb(e.line, e.x), e.cb) << e.line << " " << e.x;
        EXPECT_EQ(border.Cr(e.line, e.x), e.cr) << e.line << " " << e.x;
    }
}

// Runs the selections through the range of pixel formats. The assertion looks at the return value;
// a write outside the buffer comes to light when the test runs under a memory checker such as
// AddressSanitizer.
TEST(EKVTestPatternGenTest, EveryPatternInEveryFormatStaysInItsBuffers)
{
    // The segment patterns at their smallest raster, the computed ones at sizes with odd and single pixels
    // and lines.
    struct Size
    {
        uint32_t width, height;
        // Selects which half of the patterns a size is used for: 0 to 7 when true, 8 to 15 when
        // false.
        bool segments;
    };
    const Size sizes[] = {{720, 486, true}, {1, 1, false}, {2, 2, false}, {7, 3, false}, {49, 5, false}};
    for (const Size& size : sizes)
    {
        for (uint32_t format = 0; format <= EKV_PixelFormat_End; ++format)
        {
            // A format without a row size cannot be drawn, so this is the expected result of the
            // call and not a reason to skip it.
            const bool hasRows =
                EKV_CalcRowBytesForFormat(static_cast<EKV_PixelFormat>(format), size.width) > 0;
            for (uint32_t select = size.segments ? 0 : 8; select < (size.segments ? 8u : 16u); ++select)
            {
                // A new generator and an empty buffer per case, so neither spare capacity nor an
                // earlier phase can hide a mistake.
                EKVTestPatternGen generator;
                std::vector<uint8_t> buffer;
                const bool drawn =
                    generator.DrawTestPattern(static_cast<EKVTestPatternSelect>(select), size.width,
                                              size.height, static_cast<EKV_PixelFormat>(format), buffer);
                EXPECT_EQ(drawn, hasRows)
                    << size.width << "x" << size.height << " format " << format << " pattern " << select;
            }
        }
    }
}

// Takes the widest raster of these tests with the pattern that stacks several segments. At 36 bits
// a pixel, one RGB12 line of 4096 pixels is 18432 bytes.
TEST(EKVTestPatternGenTest, WidestDoubledRasterStaysInItsBuffers)
{
    for (EKV_PixelFormat format : {EKV_PixelFormat_RGB12, EKV_PixelFormat_Bayer12_Packed})
    {
        EKVTestPatternGen generator;
        std::vector<uint8_t> buffer;
        EXPECT_TRUE(generator.DrawTestPattern(EKVTestPatternSelect_MultiPattern, 4096, 2160, format, buffer))
            << format;
    }
}

namespace
{
// Upward crossings of grey (Y 502) between two pixels: the number of whole cycles of a sine about grey.
uint32_t Cycles(const Frame& frame, uint32_t line, uint32_t first, uint32_t last)
{
    uint32_t crossings = 0;
    // Each step reads x + 1 too, so last must be a pixel inside the line.
    for (uint32_t x = first; x < last; ++x)
    {
        // Strictly below, then at or above: a sample that hits 502 exactly is counted once, as in
        // 480, 502, 530.
        if (frame.Y(line, x) < 502 && frame.Y(line, x + 1) >= 502)
        {
            ++crossings;
        }
    }
    return crossings;
}
} // namespace

// Tests the shape of the waves rather than exact samples: cycle counts for the burst and the
// sweep, and the direction and end levels of the ramp.
TEST(EKVTestPatternGenTest, MultiburstSweepAndRampFollowTheirLayout)
{
    const Frame burst = Draw(EKVTestPatternSelect_Multiburst, 1920, 1080, EKV_PixelFormat_YCbCr10);
    EXPECT_EQ(burst.Y(500, 60), 940) << "white packet";
    EXPECT_EQ(burst.Y(500, 150), 64) << "black packet";
    struct Burst
    {
        uint32_t first, last;
        double cyclesPerPixel;
    };
    // First and last pixel of each burst with its frequency. The order matters, because the loop
    // takes the grey gap from the end of the entry before.
    const Burst bursts[] = {{229, 449, 0.011},   {496, 685, 0.066},   {733, 923, 0.133}, {969, 1160, 0.2},
                            {1206, 1397, 0.266}, {1443, 1634, 0.333}, {1680, 1871, 0.4}};
    uint32_t gapFrom = 200;
    for (const Burst& b : bursts)
    {
        // Reads the middle of the gap: (200 + 229) / 2 = 214 before the first burst, (449 + 496) /
        // 2 = 472 before the second.
        EXPECT_EQ(burst.Y(500, (gapFrom + b.first) / 2), 502) << "grey before " << b.first;
        // For the second burst 0.066 x 189 pixels is about 12.5 cycles. The tolerance of 1.5
        // allows for partial cycles at the ends.
        const double expected = b.cyclesPerPixel * (b.last - b.first);
        EXPECT_NEAR(Cycles(burst, 500, b.first, b.last), expected, 1.5) << b.first;
        // Starting from the opposite ends of the 10-bit range makes the first sample replace both.
        uint16_t low = 1023;
        uint16_t high = 0;
        for (uint32_t x = b.first; x <= b.last; ++x)
        {
            low = std::min(low, burst.Y(500, x));
            high = std::max(high, burst.Y(500, x));
        }
        // Full range as sampled: the faster bursts are sampled short of their peaks.
        if (b.cyclesPerPixel >= 0.066 && b.cyclesPerPixel <= 0.14)
        {
            EXPECT_LE(low, 80) << b.first;
            EXPECT_GE(high, 920) << b.first;
        }
        gapFrom = b.last;
    }

    // The sweep's frequency rises from about 0.03 to about 0.35 cycles a pixel.
    const Frame sweep = Draw(EKVTestPatternSelect_LineSweep, 1920, 1080, EKV_PixelFormat_YCbCr10);
    // The frequency changes within the window, so its mean is used: 200 pixels at 0.047 are 9.4
    // cycles near the left end, and at 0.333 about 66.6 near the right.
    EXPECT_NEAR(Cycles(sweep, 500, 8, 208), 200 * 0.047, 2.0);
    EXPECT_NEAR(Cycles(sweep, 500, 1711, 1911), 200 * 0.333, 2.0);
    EXPECT_EQ(sweep.Y(0, 100), 502) << "grey beside the markers";

    const Frame ramp = Draw(EKVTestPatternSelect_Ramp, 1280, 720, EKV_PixelFormat_YCbCr10);
    EXPECT_EQ(ramp.Y(0, 0), 64);
    EXPECT_EQ(ramp.Cb(0, 0), 512);
    EXPECT_LE(ramp.Y(0, 16), 80);
    EXPECT_GE(ramp.Y(0, 1262), 920);
    EXPECT_GE(ramp.Cb(0, 1262), 940);
    for (uint32_t x = 16; x < 1262; ++x)
    {
        // Neighbours may be equal: there are more pixels than luma levels, so a strict rise is
        // impossible.
        ASSERT_LE(ramp.Y(0, x), ramp.Y(0, x + 1)) << x;
        ASSERT_EQ(ramp.Cb(0, x), ramp.Cr(0, x)) << x;
    }
    // The ramp does not run to the edge; the last pixel is back at black.
    EXPECT_EQ(ramp.Y(0, 1279), 64);
}
