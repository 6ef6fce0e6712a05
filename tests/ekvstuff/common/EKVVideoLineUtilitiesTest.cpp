/*
 * Checks the line converters that move video between an unpacked 10-bit YCbCr working line and the
 * packed YCbCr, RGB and Bayer layouts. Small cases compare the output with values worked by hand;
 * loops over widths 1 to 50 then read packed output back, through the matching unpacker or through
 * bit arithmetic in the helpers, which call none of the converters. Later tests run the format
 * dispatcher and the frame line writer in sequence, so the buffer filled by the first is the input
 * of the second. The tests share no state, and each builds its own buffers.
 */
#include "ekvstuff/common/EKVVideoLineUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

// Buffers here are sized exactly to what each function says it reads or writes, so that under the
// address sanitizer a single byte too many fails the test.

namespace
{

// Lies above the 10-bit maximum of 1023, so a sample that a converter left alone can't be mistaken
// for one it wrote.
constexpr uint16_t cSentinel = 0xBEEF;

// A working line of the given pixels whose samples all differ and stay within 10 bits.
std::vector<uint16_t> TestLine(uint32_t pixels, uint32_t seed = 0)
{
    // Two samples per pixel: chroma at even indexes, luma at odd ones. Chroma alternates Cb and Cr
    // from pixel to pixel, so a line of odd width ends in a Cb with no Cr after it.
    std::vector<uint16_t> line(2 * pixels);
    for (uint32_t i = 0; i < line.size(); ++i)
    {
        // 37 is odd and so shares no factor with 1024, which means values repeat only after 1024
        // samples; 50 pixels need 100. Seed 0 starts 101, 138, 175, and sample 25 wraps from 1026
        // to 2, so values outside the nominal video range occur too.
        line[i] = static_cast<uint16_t>((i * 37 + 101 + seed * 13) % 1024);
    }
    return line;
}

// Gives pixels that use the full 16 bits. The casts wrap on purpose: red is 60007, then 64008,
// then 68009 - 65536 = 2473. Low bits are often set, so a packer that rounds instead of dropping
// them would show up.
std::vector<EKV_RGBAlpha16BitPixel> TestRGB16(uint32_t pixels)
{
    std::vector<EKV_RGBAlpha16BitPixel> line(pixels);
    for (uint32_t x = 0; x < pixels; ++x)
    {
        line[x].blue = static_cast<uint16_t>(x * 1009 + 7);
        line[x].green = static_cast<uint16_t>(x * 2003 + 30011);
        line[x].red = static_cast<uint16_t>(x * 4001 + 60007);
        line[x].alpha = 0x5555;
    }
    return line;
}

// Value of `bits` bits at bit offset `at` of a little-endian bit stream.
uint32_t StreamValue(const std::vector<uint8_t>& bytes, uint64_t at, uint32_t bits)
{
    // The caller must keep at + bits within the vector, since the indexing below is unchecked, and
    // bits at most 32.
    uint32_t value = 0;
    for (uint32_t b = 0; b < bits; ++b)
    {
        const uint64_t bit = at + b;
        // Bit 0 of a byte comes first in the stream. With bytes BC 3A 12, offset 12 and 12 bits,
        // the high nibble of the second byte gives the low digit 3 and the third byte gives 0x12
        // above it: 0x123.
        value |= static_cast<uint32_t>((bytes[bit / 8] >> (bit % 8)) & 1) << b;
    }
    return value;
}

// Reverses the four bytes, so 0xAA955FFC becomes 0xFC5F95AA. Applying it twice gives the word
// back, which is why the same helper both builds swapped input and undoes swapped output.
uint32_t Swap(uint32_t word)
{
    return (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) | (word << 24);
}

// The colour each phase gives for row parity and column parity: 'R', 'G' or 'B'.
char PhaseColour(uint32_t phase, uint32_t line, uint32_t x)
{
    // Entry 0 is only a filler that lets phases 1 to 4 index the table directly; phase 0 must not
    // be passed.
    static const char* const cPhases[] = {"", "RGGB", "GRBG", "BGGR", "GBRG"};
    return cPhases[phase][(line % 2) * 2 + x % 2];
}

uint16_t Colour(const EKV_RGBAlpha16BitPixel& pixel, char colour)
{
    return colour == 'R' ? pixel.red : (colour == 'G' ? pixel.green : pixel.blue);
}

} // namespace

// Formats are given as plain numbers and cast, so that values with no row size, which must return
// 0, can stand in the same table as the others.
TEST(EKVVideoLineUtilitiesTest, RowBytes)
{
    struct Case
    {
        uint32_t format;
        uint32_t width;
        uint32_t bytes;
    };
    // Formats 1 and 9 round the width up to a multiple of 48 first: 49 pixels become 96, and 96 x
    // 8 / 3 = 256 bytes. Format 17 takes 36 bits a pixel and rounds down: 3 pixels are 108 bits,
    // or 13.5 bytes, giving 13. Formats 24 and 26 to 29 take 6 bytes a pixel.
    const Case cases[] = {
        {1, 1280, 3456}, // 1296 pixels x 8 / 3
        {1, 1920, 5120}, {1, 720, 1920}, {9, 1, 128},  {9, 49, 256}, {2, 7, 14},   {6, 720, 1440},
        {3, 3, 12},      {4, 3, 12},     {5, 3, 12},   {7, 3, 12},   {8, 3, 12},   {16, 3, 12},
        {21, 3, 12},     {17, 3, 13},    {17, 2, 9},   {24, 5, 30},  {26, 5, 30},  {27, 5, 30},
        {28, 5, 30},     {29, 5, 30},    {0, 100, 0},  {10, 100, 0}, {15, 100, 0}, {18, 100, 0},
        {25, 100, 0},    {30, 100, 0},   {31, 100, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EKV_CalcRowBytesForFormat(static_cast<EKV_PixelFormat>(c.format), c.width), c.bytes)
            << c.format << " " << c.width;
    }
}

// Both fill functions take luma, Cb, Cr and a pixel count, and write two samples per pixel in the
// order Cb Y Cr Y. The spare elements at the end of each buffer must keep their fill value.
TEST(EKVVideoLineUtilitiesTest, FillWritesExactlyTheLine)
{
    std::vector<uint16_t> line(8, cSentinel);
    // Three pixels make six samples, so the fill stops after the Cb and Y of the second pair.
    EKV_MakeUnPacked10BitYCbCrBuffer(line.data(), 940, 400, 600, 3);
    EXPECT_EQ(line, (std::vector<uint16_t>{400, 940, 600, 940, 400, 940, cSentinel, cSentinel}));
    std::vector<uint8_t> bytes(6, 0xEE);
    EKV_MakeUnPacked8BitYCbCrBuffer(bytes.data(), 235, 100, 200, 2);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{100, 235, 200, 235, 0xEE, 0xEE}));
}

// In the keep value, 1 stands for luma, 2 for Cb and 4 for Cr. A component not kept is replaced by
// its neutral level, 64 for luma and 512 for chroma, so the result is still a valid picture.
TEST(EKVVideoLineUtilitiesTest, MaskBlanksTheComponentsNotKept)
{
    const std::vector<uint16_t> original = {400, 900, 600, 800, 300, 700, 500, 100};
    struct Case
    {
        uint16_t keep;
        std::vector<uint16_t> expected;
    };
    // Values above 7 leave the line as it is. They are not cut down to their low three bits: 8
    // would then act like 0 and blank everything. Only 0 itself blanks all three components.
    const Case cases[] = {
        {7, original},
        {8, original},
        {0xFFFF, original},
        {1, {512, 900, 512, 800, 512, 700, 512, 100}},
        {2, {400, 64, 512, 64, 300, 64, 512, 64}},
        {4, {512, 64, 600, 64, 512, 64, 500, 64}},
        {6, {400, 64, 600, 64, 300, 64, 500, 64}},
        {0, {512, 64, 512, 64, 512, 64, 512, 64}},
    };
    for (const Case& c : cases)
    {
        // Masking works in place, so each case starts from a fresh copy.
        std::vector<uint16_t> line = original;
        EKV_MaskUnPacked10BitYCbCrBuffer(line.data(), c.keep, 4);
        EXPECT_EQ(line, c.expected) << c.keep;
    }
}

// Covers the two word layouts for three 10-bit samples, which differ in sample order and in where
// the two spare bits sit, and the in-place step that turns words of the first layout into shifted,
// byte-swapped ones.
TEST(EKVVideoLineUtilitiesTest, TenBitWordsHoldThreeSamples)
{
    // Worked by hand: samples 1 to 12 into four words, first sample lowest.
    std::vector<uint16_t> line = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<uint32_t> words(4);
    // The first word is 1 + (2 << 10) + (3 << 20) = 0x00300801, with the top two bits clear. Six
    // pixels fill the four words with no padding.
    EKV_PackTo10BitYCbCrBuffer(line.data(), words.data(), 6);
    EXPECT_EQ(words, (std::vector<uint32_t>{0x00300801, 0x00601404, 0x00902007, 0x00C02C0A}));

    // One pixel: its two samples, the rest of the six-pixel group zero.
    const std::vector<uint16_t> one = {512, 64};
    // Filled with ones beforehand, so the zeros expected after the two samples prove that the
    // packer writes the whole group and doesn't merely skip the unused part. The first word is 512
    // + (64 << 10) = 0x00010200.
    std::vector<uint32_t> group(4, 0xFFFFFFFF);
    EKV_PackTo10BitYCbCrBuffer(one.data(), group.data(), 1);
    EXPECT_EQ(group, (std::vector<uint32_t>{0x00010200, 0, 0, 0}));

    // DPX order: first sample on top, low two bits clear; byte-swapped on request.
    const std::vector<uint16_t> black = {512, 64, 512, 64};
    std::vector<uint32_t> dpx(2);
    // The first word is (512 << 22) + (64 << 12) + (512 << 2) = 0x80040800. The fourth sample
    // opens the second word as 64 << 22, and the two places after it are zero.
    EKV_PackTo10BitYCbCrDPXBuffer(black.data(), dpx.data(), 2, false);
    EXPECT_EQ(dpx, (std::vector<uint32_t>{0x80040800, 0x10000000}));
    EKV_PackTo10BitYCbCrDPXBuffer(black.data(), dpx.data(), 2, true);
    EXPECT_EQ(dpx, (std::vector<uint32_t>{0x00080480, 0x00000010}));

    // The second argument counts words, not pixels. Each word is shifted left by two and its bytes
    // are reversed: 0x00300801 becomes 0x00C02004, then 0x0420C000. The first sample therefore
    // stays in the lowest place of the unswapped word, unlike in the DPX packer above, which puts
    // it on top.
    std::vector<uint32_t> repack = {0x00300801, 0xFFFFFFFF};
    EKV_RePackLineDataForYCbCrDPX(repack.data(), 2);
    EXPECT_EQ(repack, (std::vector<uint32_t>{0x0420C000, 0xFCFFFFFF}));
}

TEST(EKVVideoLineUtilitiesTest, EightBitForms)
{
    // Chosen to show that the low two bits are dropped without rounding: 515 gives 128, 943 gives
    // 235 and 3 gives 0.
    const std::vector<uint16_t> line = {512, 64, 515, 943, 1023, 3};
    std::vector<uint8_t> bytes(6);
    EKV_ConvertLineto8BitYCbCr(line.data(), bytes.data(), 3);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{128, 16, 128, 235, 255, 0}));

    // Cb Y0 Cr Y1 to Y0 Cb Y1 Cr; a last single pixel swaps its own two bytes only.
    std::vector<uint8_t> yuy2 = {1, 2, 3, 4, 5, 6};
    EKV_Convert8BitYCbCrToYUY2(yuy2.data(), 3);
    EXPECT_EQ(yuy2, (std::vector<uint8_t>{2, 1, 4, 3, 6, 5}));
}

// Initialisers for the pixel structs list blue, green, red, alpha. The packers work in place: the
// word for pixel x goes to byte 4x of the buffer that held the wider source pixels, so the results
// are copied out of the pixel array itself.
TEST(EKVVideoLineUtilitiesTest, RGBPackings)
{
    const EKV_RGBAlpha10BitPixel pixel = {0x3FF, 0x155, 0x2AA, 940}; // blue, green, red, alpha
    // Two equal pixels, so that a word written at the wrong stride would leave the second result
    // wrong.
    std::vector<EKV_RGBAlpha10BitPixel> pixels(2, pixel);
    EKV_PackRGB10BitFor10BitRGB(pixels.data(), 2);
    uint32_t words[2];
    std::memcpy(words, pixels.data(), sizeof(words));
    EXPECT_EQ(words[0], 0x3FF556AAu); // R + G << 10 + B << 20
    EXPECT_EQ(words[1], 0x3FF556AAu);

    // Packing has overwritten the source pixel, so it must be set again before each further
    // packer.
    pixels.assign(1, pixel);
    EKV_PackRGB10BitFor10BitDPX(pixels.data(), 1, false);
    std::memcpy(words, pixels.data(), 4);
    EXPECT_EQ(words[0], 0xAA955FFCu); // R << 22 + G << 12 + B << 2
    pixels.assign(1, pixel);
    EKV_PackRGB10BitFor10BitDPX(pixels.data(), 1, true);
    std::memcpy(words, pixels.data(), 4);
    EXPECT_EQ(words[0], 0xFC5F95AAu);

    pixels.assign(1, pixel);
    // The fourth byte collects the low bits of all three colours: 3 + 1 x 4 + 2 x 16 = 39, or
    // 0x27. The top two bits of that byte stay zero.
    EKV_PackRGB10BitFor10BitRGBPacked(pixels.data(), 1);
    uint8_t packed[4];
    std::memcpy(packed, pixels.data(), 4);
    // B / 4, G / 4, R / 4, then the low bits: B 3, G 1 x 4, R 2 x 16.
    EXPECT_EQ((std::array<uint8_t, 4>{packed[0], packed[1], packed[2], packed[3]}),
              (std::array<uint8_t, 4>{0xFF, 0x55, 0xAA, 0x27}));

    // The DPX word back: alpha stays as it was, or is 255 in the 8-bit form.
    const uint32_t dpx[2] = {0xAA955FFCu, Swap(0xAA955FFCu)};
    // The two alpha values differ from each other and from 0, so it shows if the unpacker clears
    // or copies alpha. Each call handles one pixel, because the byte order applies to the whole
    // call.
    EKV_RGBAlpha10BitPixel back[2] = {{0, 0, 0, 7}, {0, 0, 0, 9}};
    EKV_UnPack10BitDPXtoRGBAlpha10BitPixel(back, dpx, 1, false);
    EKV_UnPack10BitDPXtoRGBAlpha10BitPixel(back + 1, dpx + 1, 1, true);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(back[i].blue, 0x3FF);
        EXPECT_EQ(back[i].green, 0x155);
        EXPECT_EQ(back[i].red, 0x2AA);
    }
    EXPECT_EQ(back[0].alpha, 7);
    EXPECT_EQ(back[1].alpha, 9);
    uint8_t eight[8];
    // The 8-bit form keeps the top eight of each ten bits: 0x3FF, 0x155 and 0x2AA become 0xFF,
    // 0x55 and 0xAA.
    EKV_UnPack10BitDPXtoRGBAlphaBitPixel(eight, dpx, 1, false);
    EKV_UnPack10BitDPXtoRGBAlphaBitPixel(eight + 4, dpx + 1, 1, true);
    EXPECT_EQ((std::array<uint8_t, 8>{eight[0], eight[1], eight[2], eight[3], eight[4], eight[5], eight[6],
                                      eight[7]}),
              (std::array<uint8_t, 8>{0xFF, 0x55, 0xAA, 255, 0xFF, 0x55, 0xAA, 255}));

    uint8_t swapped[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Reverses the four bytes of each pixel, whatever the channels are called.
    EKV_ConvertARGBToRGBA(swapped, 2);
    EXPECT_EQ((std::vector<uint8_t>(swapped, swapped + 8)), (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));
    // Works on the output of the call before. It exchanges the first and third bytes, 4 3 2 1 to 2
    // 3 4 1, and with a count of one the second pixel must stay as it was.
    EKV_ConvertARGBToABGR(swapped, 1);
    EXPECT_EQ((std::vector<uint8_t>(swapped, swapped + 8)), (std::vector<uint8_t>{2, 3, 4, 1, 8, 7, 6, 5}));
}

// The source order is blue, green, red, alpha, while both outputs run red, green, blue and drop
// alpha.
TEST(EKVVideoLineUtilitiesTest, SixteenAndTwelveBitRGB)
{
    const std::vector<EKV_RGBAlpha16BitPixel> pixels = {{0x4560, 0x1230, 0xABC0, 1},
                                                        {0x0010, 0xDEF0, 0x7890, 2}};
    std::vector<uint16_t> rgb(6);
    EKV_Convert16BitARGBTo16BitRGB(pixels.data(), rgb.data(), 2);
    EXPECT_EQ(rgb, (std::vector<uint16_t>{0xABC0, 0x1230, 0x4560, 0x7890, 0xDEF0, 0x0010}));

    // Twelve-bit values ABC 123 456 789 DEF 001 as a little-endian bit stream, worked by hand.
    std::vector<uint8_t> packed(9);
    // The packer keeps the top 12 bits of each colour. Red 0xABC and green 0x123 share the second
    // byte: red's high digit A goes in the low nibble and green's low digit 3 in the high one,
    // giving BC 3A 12.
    EKV_Convert16BitARGBTo12BitRGBPacked(pixels.data(), packed.data(), 2);
    EXPECT_EQ(packed, (std::vector<uint8_t>{0xBC, 0x3A, 0x12, 0x56, 0x94, 0x78, 0xEF, 0x1D, 0x00}));
    // One pixel still fills its group of nine bytes, the missing pixel as zero.
    std::vector<uint8_t> single(9, 0xEE);
    EKV_Convert16BitARGBTo12BitRGBPacked(pixels.data(), single.data(), 1);
    EXPECT_EQ(single, (std::vector<uint8_t>{0xBC, 0x3A, 0x12, 0x56, 0x04, 0x00, 0x00, 0x00, 0x00}));
}

// Sends black and white through the four conversions to RGB. With neutral chroma the three colours
// must come out equal, so a channel mix-up can't explain a failure here; the coloured cases follow
// in the next tests.
TEST(EKVVideoLineUtilitiesTest, BlackAndWhiteThroughEveryRGBForm)
{
    struct Case
    {
        uint16_t y;
        bool sd;
        uint8_t eight;
        uint16_t ten;
    };
    // Y 940 with neutral chroma: 19078 x 876 / 65536 = 255.0 (sd) and 19123 x 876 / 65536 = 255.6, clipped
    // to 255; 76309 x 876 / 65536 = 1020.0 and 76495 x 876 / 65536 = 1022.48.
    const Case cases[] = {
        {64, true, 0, 0}, {64, false, 0, 0}, {940, true, 255, 1020}, {940, false, 255, 1022}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " sd " << c.sd);
        // One pixel is a pair without its second half, two are a complete pair, and five are pairs
        // with a single pixel left over.
        for (uint32_t pixels : {1u, 2u, 5u})
        {
            std::vector<uint16_t> line(2 * pixels);
            EKV_MakeUnPacked10BitYCbCrBuffer(line.data(), c.y, 512, 512, pixels);
            std::vector<uint8_t> bytes(2 * pixels);
            EKV_ConvertLineto8BitYCbCr(line.data(), bytes.data(), pixels);
            std::vector<EKV_RGBAlphaPixel> from8(pixels);
            std::vector<EKV_RGBAlphaPixel> from10(pixels);
            std::vector<EKV_RGBAlpha10BitPixel> ten(pixels);
            std::vector<EKV_RGBAlpha16BitPixel> sixteen(pixels);
            // The type of the source pointer picks the overload: bytes for the 8-bit line, 16-bit
            // samples for the working line. White reaches the 8-bit matrix as 940 >> 2 = 235.
            EKV_ConvertLinetoRGB(bytes.data(), from8.data(), pixels, c.sd);
            EKV_ConvertLinetoRGB(line.data(), from10.data(), pixels, c.sd);
            EKV_ConvertLineto10BitRGB(line.data(), ten.data(), pixels, c.sd);
            EKV_ConvertLineto16BitRGB(line.data(), sixteen.data(), pixels, c.sd);
            for (uint32_t x = 0; x < pixels; ++x)
            {
                for (const EKV_RGBAlphaPixel& p : {from8[x], from10[x]})
                {
                    EXPECT_EQ(p.red, c.eight);
                    EXPECT_EQ(p.green, c.eight);
                    EXPECT_EQ(p.blue, c.eight);
                    EXPECT_EQ(p.alpha, 172); // the low byte of 940
                }
                EXPECT_EQ(ten[x].red, c.ten);
                EXPECT_EQ(ten[x].green, c.ten);
                EXPECT_EQ(ten[x].blue, c.ten);
                // Alpha is 940 for black lines as well, so it doesn't follow the luma.
                EXPECT_EQ(ten[x].alpha, 940);
                // The 16-bit result is the rounded 10-bit one shifted up by six bits, so HD white
                // is 1022 x 64 = 65408 and not 65535. Alpha below is not scaled and stays 940.
                EXPECT_EQ(sixteen[x].red, c.ten * 64);
                EXPECT_EQ(sixteen[x].green, c.ten * 64);
                EXPECT_EQ(sixteen[x].blue, c.ten * 64);
                EXPECT_EQ(sixteen[x].alpha, 940);
            }
        }
    }
}

// Uses a chroma offset on Cr only, so blue depends on luma alone while red and green move in
// opposite directions.
TEST(EKVVideoLineUtilitiesTest, ColourThroughTheMatrices)
{
    // Y 502, Cb 512, Cr 600, SD 10-bit, worked by hand: luma 76309 x 438 = 33423342;
    // R (33423342 + 104597 x 88) / 65536 = 650.45; G (33423342 - 53279 x 88) / 65536 = 438.46;
    // B 33423342 / 65536 = 509.9997.
    const std::vector<uint16_t> line = {512, 502, 600, 502};
    EKV_RGBAlpha10BitPixel ten[2];
    EKV_ConvertLineto10BitRGB(line.data(), ten, 2, true);
    // Results round to the nearest integer: 650.45 and 438.46 go down, while 509.9997 goes up to
    // 510. Cutting off the fraction would give 509 for blue.
    EXPECT_EQ(ten[0].red, 650);
    EXPECT_EQ(ten[0].green, 438);
    EXPECT_EQ(ten[0].blue, 510);
    // HD 8-bit: luma 19123 x 438 = 8375874; R (8375874 + 30684 x 88) / 65536 = 169.0; G (8375874 - 8972 x 88)
    // / 65536 = 115.76; B 127.8.
    EKV_RGBAlphaPixel eight[2];
    EKV_ConvertLinetoRGB(line.data(), eight, 2, false);
    EXPECT_EQ(eight[0].red, 169);
    EXPECT_EQ(eight[0].green, 116);
    EXPECT_EQ(eight[0].blue, 128);
    // Far out of range clips at both ends: Cr 1023 drives red up and green down.
    const std::vector<uint16_t> hot = {512, 940, 1023, 940};
    EKV_ConvertLineto10BitRGB(hot.data(), ten, 2, true);
    // Before clipping, red is 1020 + 104597 x 511 / 65536, about 1835. Blue has no Cr term and
    // stays at 1020.
    EXPECT_EQ(ten[0].red, 1023);
    EXPECT_EQ(ten[0].blue, 1020);
    const std::vector<uint16_t> cold = {512, 64, 1023, 64};
    // With luma at black, green comes to about -415, so it must clip to 0 and not wrap around in
    // the unsigned field.
    EKV_ConvertLineto10BitRGB(cold.data(), ten, 2, true);
    EXPECT_EQ(ten[0].green, 0);
}

// The two pairs have their chroma exchanged, so the average of 500 for both components matches
// neither pair and can't be confused with simply repeating one.
TEST(EKVVideoLineUtilitiesTest, SecondPixelsAverageTheChromaOfTheNextPairButTheLastPairKeepsItsOwn)
{
    // Pairs: chroma (400, 600) then (600, 400); Y 502 throughout.
    const std::vector<uint16_t> line = {400, 502, 600, 502, 600, 502, 400, 502};
    // The line holds exactly two pairs. The last pair has no successor to average with, so taking
    // its own chroma is what keeps the read inside the buffer.
    EKV_RGBAlpha10BitPixel out[4];
    EKV_ConvertLineto10BitRGB(line.data(), out, 4, true);
    // Pixel 1 takes (500, 500): luma 33423342; R (33423342 - 104597 x 12) / 65536 = 490.84;
    // G (33423342 + 25674 x 12 + 53279 x 12) / 65536 = 524.46; B (33423342 - 132201 x 12) / 65536 = 485.79.
    EXPECT_EQ(out[1].red, 491);
    EXPECT_EQ(out[1].green, 524);
    EXPECT_EQ(out[1].blue, 486);
    // Pixel 3, of the last pair, takes that pair's own (600, 400), as pixel 2 does.
    EXPECT_EQ(out[3].red, out[2].red);
    EXPECT_EQ(out[3].green, out[2].green);
    EXPECT_EQ(out[3].blue, out[2].blue);
    // (600, 400): R (33423342 - 104597 x 112) / 65536 = 331.26; B (33423342 + 132201 x 88) / 65536 = 687.52.
    EXPECT_EQ(out[3].red, 331);
    EXPECT_EQ(out[3].blue, 688);
}

// Compares single pixels through the HD and SD matrices, with the offsets 512 and 64 added after
// the shift. White in HD ends at chroma 513 and not 512, because the three chroma coefficients
// leave a small remainder when added up.
TEST(EKVVideoLineUtilitiesTest, RGBToYCbCrPixels)
{
    struct Case
    {
        EKV_RGBAlphaPixel in;
        bool hd;
        EKV_YCbCr10BitPixel out;
    };
    // Worked by hand; sums shift right by 14 toward minus infinity.
    const Case cases[] = {
        {{0, 0, 0, 255}, true, {512, 64, 512}},
        {{255, 255, 255, 255},
         true,
         {513, 936, 513}}, // 56059 x 255 >> 14 = 872; 90 x 255 >> 14 = 1; 102 x 255 >> 14 = 1
        {{255, 255, 255, 255}, false, {512, 939, 512}}, // 56283 x 255 >> 14 = 875
        {{0, 0, 255, 255}, true, {412, 249, 948}},  // red: -6388 x 255 >> 14 = -100; 28017 x 255 >> 14 = 436
        {{255, 0, 0, 255}, false, {959, 163, 439}}, // blue: 28784 x 255 >> 14 = 447; -4681 x 255 >> 14 = -73
    };
    for (const Case& c : cases)
    {
        EKV_YCbCr10BitPixel out = {0, 0, 0};
        // HD and SD are separate functions here. Mind the flags elsewhere: the conversions to RGB
        // take true for SD, while EKV_ConvertLineToYCbCr422 takes true for HD.
        if (c.hd)
        {
            EKV_HDConvertRGBAlphatoYCbCr(&c.in, &out);
        }
        else
        {
            EKV_SDConvertRGBAlphatoYCbCr(&c.in, &out);
        }
        EXPECT_EQ(out.cb, c.out.cb);
        EXPECT_EQ(out.y, c.out.y);
        EXPECT_EQ(out.cr, c.out.cr);
    }
}

TEST(EKVVideoLineUtilitiesTest, RGBLineIntoTheWorkingLine)
{
    // Pixels: white, red, blue; HD. Pair chroma comes from the pair's first pixel. Blue: Cb 28073 x 255 >> 14
    // = 436, Y 4050 x 255 >> 14 = 63.
    const EKV_RGBAlphaPixel in[3] = {{255, 255, 255, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};
    // Room for six pixels, with unused samples on both sides of the written span, so a wrong start
    // or an overrun is visible.
    std::vector<uint16_t> line(12, cSentinel);
    // Pixel 0 supplies the pair's Cb and Cr, 513 and 513, and red adds only its luma 249. Blue
    // then opens a new pair with Cb 512 + 436 = 948 and Y 64 + 63 = 127, and the Cr place after it
    // is left alone.
    EKV_ConvertLineToYCbCr422(in, line.data(), 3, 3, true);
    // startPixel 3 rounds down to pixel 2: sample 4. The last pixel has no partner: no Cr is written.
    EXPECT_EQ(line, (std::vector<uint16_t>{cSentinel, cSentinel, cSentinel, cSentinel, 513, 936, 513, 249,
                                           948, 127, cSentinel, cSentinel}));
    std::vector<uint16_t> start(4, cSentinel);
    EKV_ConvertLineToYCbCr422(in, start.data(), 2, 0, false);
    EXPECT_EQ(start[0], 512);
    EXPECT_EQ(start[1], 939);
    EXPECT_EQ(start[2], 512);
    // Neither a count of zero nor a negative start may write anything.
    std::vector<uint16_t> untouched(4, cSentinel);
    EKV_ConvertLineToYCbCr422(in, untouched.data(), 0, 0, true);
    EKV_ConvertLineToYCbCr422(in, untouched.data(), 2, -2, true);
    EXPECT_EQ(untouched, std::vector<uint16_t>(4, cSentinel));
}

// Each sample value names its origin: the top hex digit is the column and the next one the colour,
// so 0x1200 is green of column 1. A failure thus shows which pixel and which colour were taken.
TEST(EKVVideoLineUtilitiesTest, BayerColoursByPhaseAndLine)
{
    const std::vector<EKV_RGBAlpha16BitPixel> in = {{0x0100, 0x0200, 0x0300, 0}, {0x1100, 0x1200, 0x1300, 0}};
    struct Case
    {
        uint32_t phase;
        std::array<uint16_t, 2> even;
        std::array<uint16_t, 2> odd;
    };
    // Red 0x?300, green 0x?200, blue 0x?100.
    const Case cases[] = {
        {1, {0x0300, 0x1200}, {0x0200, 0x1100}}, // R G / G B
        {2, {0x0200, 0x1300}, {0x0100, 0x1200}}, // G R / B G
        {3, {0x0100, 0x1200}, {0x0200, 0x1300}}, // B G / G R
        {4, {0x0200, 0x1100}, {0x0300, 0x1200}}, // G B / R G
    };
    for (const Case& c : cases)
    {
        // Only the parity of the line number counts: 2 must behave like 0, and 7 like 1.
        for (uint32_t line : {0u, 1u, 2u, 7u})
        {
            std::vector<uint16_t> out(2);
            // This form keeps the chosen 16-bit sample whole, with no shift to 12 bits, so the
            // expected values are the inputs themselves.
            EKV_Convert16BitRGBtoBayer12BitDPXLJ(in.data(), out.data(), 2, line,
                                                 static_cast<EKV_BayerColorPhase>(c.phase));
            const std::array<uint16_t, 2>& expected = line % 2 == 0 ? c.even : c.odd;
            EXPECT_EQ(out[0], expected[0]) << c.phase << " " << line;
            EXPECT_EQ(out[1], expected[1]) << c.phase << " " << line;
        }
    }
}

TEST(EKVVideoLineUtilitiesTest, BayerPackings)
{
    // Green samples (phase 1, line 1, even columns) of top bits 0x3FF, 0x001, 0x2AA, 0x155 (ten) or
    // 0xFFF, 0x004, 0xAAA, 0x555 (twelve); odd columns take blue.
    std::vector<EKV_RGBAlpha16BitPixel> in(4);
    // Each value serves both depths: 0x0040 is 1 after dropping six bits and 4 after dropping
    // four, and 0xAAA0 is 0x2AA or 0xAAA.
    const uint16_t values[4] = {0xFFF0, 0x0040, 0xAAA0, 0x5550};
    for (int x = 0; x < 4; ++x)
    {
        // Red is left at zero. It doesn't occur on odd lines of this phase, so picking it by
        // mistake gives zero samples.
        in[x] = {values[x], values[x], 0, 0};
    }
    std::vector<uint32_t> lj(2);
    EKV_Convert16BitRGBtoBayer10BitDPXLJ(in.data(), lj.data(), 4, 1, EKV_BayerColorPhase_RGGB);
    // Pixel x in word x / 3 at bit 2 + 10 (x mod 3).
    EXPECT_EQ(lj[0], (0x3FFu << 2) | (0x001u << 12) | (0x2AAu << 22));
    EXPECT_EQ(lj[1], 0x155u << 2);

    std::vector<uint8_t> ten(5);
    EKV_Convert16BitRGBtoBayer10BitDPXPacked(in.data(), ten.data(), 4, 1, EKV_BayerColorPhase_RGGB);
    // 0x3FF | 0x001 << 10 | 0x2AA << 20 | 0x155 << 30 = 0x55 6AA0 07FF
    EXPECT_EQ(ten, (std::vector<uint8_t>{0xFF, 0x07, 0xA0, 0x6A, 0x55}));
    std::vector<uint8_t> twelve(6);
    // Two samples share three bytes: 0xFFF and 0x004 give FF 4F 00, the middle byte holding the
    // high digit of the first and the low digit of the second.
    EKV_Convert16BitRGBtoBayer12BitDPXPacked(in.data(), twelve.data(), 4, 1, EKV_BayerColorPhase_RGGB);
    EXPECT_EQ(twelve, (std::vector<uint8_t>{0xFF, 0x4F, 0x00, 0xAA, 0x5A, 0x55}));
    // Partial groups: one sample in two (ten) and two (twelve) bytes.
    std::vector<uint8_t> tenOne(2);
    EKV_Convert16BitRGBtoBayer10BitDPXPacked(in.data(), tenOne.data(), 1, 1, EKV_BayerColorPhase_RGGB);
    EXPECT_EQ(tenOne, (std::vector<uint8_t>{0xFF, 0x03}));
    std::vector<uint8_t> twelveThree(5);
    // Three samples are 36 bits, so the fifth byte holds only the last high digit, A, and its
    // upper four bits are zero.
    EKV_Convert16BitRGBtoBayer12BitDPXPacked(in.data(), twelveThree.data(), 3, 1, EKV_BayerColorPhase_RGGB);
    EXPECT_EQ(twelveThree, (std::vector<uint8_t>{0xFF, 0x4F, 0x00, 0xAA, 0x0A}));
}

// Widths 1 to 50 pass through each remainder of the six-pixel group and of the three-sample word,
// odd and even. Using the width as the seed changes the data from one width to the next.
TEST(EKVVideoLineUtilitiesTest, YCbCrRoundTripsForEveryWidth)
{
    for (uint32_t pixels = 1; pixels <= 50; ++pixels)
    {
        SCOPED_TRACE(pixels);
        const std::vector<uint16_t> line = TestLine(pixels, pixels);

        // v210: whole groups of six pixels; read back through the unpacker.
        std::vector<uint32_t> words((pixels + 5) / 6 * 4);
        EKV_PackTo10BitYCbCrBuffer(line.data(), words.data(), pixels);
        std::vector<uint16_t> back(2 * pixels);
        EKV_UnPack10BitYCbCrBuffer(words.data(), back.data(), pixels);
        EXPECT_EQ(back, line);
        // Starts at the first place after the line's own samples. For 7 pixels there are 8 words
        // with 24 places; 14 are used and the other 10 must be zero.
        for (uint32_t i = 2 * pixels; i < 3 * words.size(); ++i)
        {
            EXPECT_EQ((words[i / 3] >> (10 * (i % 3))) & 0x3FF, 0u) << "padding sample " << i;
        }

        // DPX: one word per three samples, read back by the documented layout, both byte orders.
        for (bool swap : {false, true})
        {
            // Rounds up to whole words, three samples each: 2 pixels are 4 samples and need 2
            // words, which leaves two places to check for zero.
            std::vector<uint32_t> dpx((2 * pixels + 2) / 3);
            EKV_PackTo10BitYCbCrDPXBuffer(line.data(), dpx.data(), pixels, swap);
            for (uint32_t i = 0; i < 3 * dpx.size(); ++i)
            {
                const uint32_t word = swap ? Swap(dpx[i / 3]) : dpx[i / 3];
                EXPECT_EQ(word & 3, 0u);
                // Samples of a word sit at shifts 22, 12 and 2, the first on top, with the two
                // lowest bits clear.
                const uint32_t sample = (word >> (22 - 10 * (i % 3))) & 0x3FF;
                EXPECT_EQ(sample, i < line.size() ? line[i] : 0u) << "sample " << i;
            }
        }

        // 8-bit and YUY2.
        std::vector<uint8_t> eight(2 * pixels);
        EKV_ConvertLineto8BitYCbCr(line.data(), eight.data(), pixels);
        std::vector<uint8_t> yuy2 = eight;
        EKV_Convert8BitYCbCrToYUY2(yuy2.data(), pixels);
        for (uint32_t i = 0; i < 2 * pixels; ++i)
        {
            EXPECT_EQ(eight[i], line[i] >> 2);
            // In YUY2 luma comes first in each pair of bytes.
            EXPECT_EQ(yuy2[i], line[i ^ 1] >> 2);
        }
    }
}

// Reads each RGB packing back for each width. The sources are kept apart and copied before
// packing, because the in-place packers destroy their input.
TEST(EKVVideoLineUtilitiesTest, RGBRoundTripsForEveryWidth)
{
    for (uint32_t pixels = 1; pixels <= 50; ++pixels)
    {
        SCOPED_TRACE(pixels);
        std::vector<EKV_RGBAlpha10BitPixel> source(pixels);
        for (uint32_t x = 0; x < pixels; ++x)
        {
            // All values stay within 10 bits for x up to 49: blue reaches 931, green 986, and red
            // falls from 1023 to 680. A much longer loop would break this, since red drops below
            // zero at x = 147.
            source[x] = {static_cast<uint16_t>(x * 19 % 1024), static_cast<uint16_t>(x * 41 % 1024 + 1),
                         static_cast<uint16_t>(1023 - x * 7), 940};
        }
        // 10-bit DPX both ways through its unpacker.
        for (bool swap : {false, true})
        {
            std::vector<EKV_RGBAlpha10BitPixel> packed = source;
            EKV_PackRGB10BitFor10BitDPX(packed.data(), pixels, swap);
            std::vector<uint32_t> words(pixels);
            std::memcpy(words.data(), packed.data(), 4 * pixels);
            // Alpha is preset to 3 while the source has 940, so the check below proves that the
            // unpacker leaves the target's alpha alone.
            std::vector<EKV_RGBAlpha10BitPixel> back(pixels, {0, 0, 0, 3});
            EKV_UnPack10BitDPXtoRGBAlpha10BitPixel(back.data(), words.data(), pixels, swap);
            for (uint32_t x = 0; x < pixels; ++x)
            {
                EXPECT_EQ(back[x].red, source[x].red);
                EXPECT_EQ(back[x].green, source[x].green);
                EXPECT_EQ(back[x].blue, source[x].blue);
                EXPECT_EQ(back[x].alpha, 3);
            }
        }
        // 10-bit RGB and the packed form, read back by their documented layouts.
        std::vector<EKV_RGBAlpha10BitPixel> rgb10 = source;
        EKV_PackRGB10BitFor10BitRGB(rgb10.data(), pixels);
        std::vector<EKV_RGBAlpha10BitPixel> rgb10Packed = source;
        EKV_PackRGB10BitFor10BitRGBPacked(rgb10Packed.data(), pixels);
        for (uint32_t x = 0; x < pixels; ++x)
        {
            uint32_t word = 0;
            // Copied byte by byte from offset 4x, because the array's type still describes the
            // wider pixels and no longer what is stored in it.
            std::memcpy(&word, reinterpret_cast<const uint8_t*>(rgb10.data()) + 4 * x, 4);
            EXPECT_EQ(word & 0x3FF, source[x].red);
            EXPECT_EQ((word >> 10) & 0x3FF, source[x].green);
            EXPECT_EQ((word >> 20) & 0x3FF, source[x].blue);
            uint8_t b[4];
            std::memcpy(b, reinterpret_cast<const uint8_t*>(rgb10Packed.data()) + 4 * x, 4);
            EXPECT_EQ(b[0] * 4 + (b[3] & 3), source[x].blue);
            EXPECT_EQ(b[1] * 4 + ((b[3] >> 2) & 3), source[x].green);
            EXPECT_EQ(b[2] * 4 + ((b[3] >> 4) & 3), source[x].red);
        }
        // 16-bit in place and 12-bit packed.
        const std::vector<EKV_RGBAlpha16BitPixel> rgb16 = TestRGB16(pixels);
        std::vector<EKV_RGBAlpha16BitPixel> inPlace = rgb16;
        // Source and target are the same memory. Going forward, output for pixel x starts at byte
        // 6x and input at byte 8x, so writing doesn't overtake unread pixels. Within pixel 0,
        // however, red lands where blue was, so a pixel's colours must be read before any of them
        // is stored.
        EKV_Convert16BitARGBTo16BitRGB(inPlace.data(), reinterpret_cast<uint16_t*>(inPlace.data()), pixels);
        std::vector<uint16_t> samples(3 * pixels);
        std::memcpy(samples.data(), inPlace.data(), 6 * pixels);
        // Nine bytes for each started pair of pixels, as the packer fills whole groups.
        std::vector<uint8_t> twelve((pixels + 1) / 2 * 9);
        EKV_Convert16BitARGBTo12BitRGBPacked(rgb16.data(), twelve.data(), pixels);
        for (uint32_t x = 0; x < pixels; ++x)
        {
            EXPECT_EQ(samples[3 * x], rgb16[x].red);
            EXPECT_EQ(samples[3 * x + 1], rgb16[x].green);
            EXPECT_EQ(samples[3 * x + 2], rgb16[x].blue);
            EXPECT_EQ(StreamValue(twelve, 36ull * x, 12), rgb16[x].red >> 4u);
            EXPECT_EQ(StreamValue(twelve, 36ull * x + 12, 12), rgb16[x].green >> 4u);
            EXPECT_EQ(StreamValue(twelve, 36ull * x + 24, 12), rgb16[x].blue >> 4u);
        }
        // For an odd width the last group has 36 unused bits, which must be zero; for an even
        // width this loop has nothing to do.
        for (uint64_t bit = 36ull * pixels; bit < 8ull * twelve.size(); ++bit)
        {
            EXPECT_EQ(StreamValue(twelve, bit, 1), 0u) << "padding bit " << bit;
        }
    }
}

TEST(EKVVideoLineUtilitiesTest, BayerPackingsForEveryWidthPhaseAndLine)
{
    for (uint32_t pixels = 1; pixels <= 50; ++pixels)
    {
        const std::vector<EKV_RGBAlpha16BitPixel> in = TestRGB16(pixels);
        for (uint32_t phase = 1; phase <= 4; ++phase)
        {
            for (uint32_t line : {0u, 1u})
            {
                SCOPED_TRACE(testing::Message()
                             << "pixels " << pixels << " phase " << phase << " line " << line);
                const auto p = static_cast<EKV_BayerColorPhase>(phase);
                // The sizes round up to the unit of each layout: words of three samples here, and
                // whole bytes for the two packed forms further down. Three 10-bit samples, for
                // example, are 30 bits and need 4 bytes.
                std::vector<uint32_t> lj((pixels + 2) / 3);
                EKV_Convert16BitRGBtoBayer10BitDPXLJ(in.data(), lj.data(), pixels, line, p);
                std::vector<uint16_t> lj12(pixels);
                EKV_Convert16BitRGBtoBayer12BitDPXLJ(in.data(), lj12.data(), pixels, line, p);
                std::vector<uint8_t> packed10((10 * pixels + 7) / 8);
                EKV_Convert16BitRGBtoBayer10BitDPXPacked(in.data(), packed10.data(), pixels, line, p);
                std::vector<uint8_t> packed12((12 * pixels + 7) / 8);
                EKV_Convert16BitRGBtoBayer12BitDPXPacked(in.data(), packed12.data(), pixels, line, p);
                for (uint32_t x = 0; x < pixels; ++x)
                {
                    const uint16_t sample = Colour(in[x], PhaseColour(phase, line, x));
                    // Reduced depths keep the top bits of the 16-bit sample: ten after a shift by
                    // 6, twelve after a shift by 4.
                    EXPECT_EQ((lj[x / 3] >> (2 + 10 * (x % 3))) & 0x3FF, sample >> 6u) << x;
                    EXPECT_EQ(lj12[x], sample) << x;
                    EXPECT_EQ(StreamValue(packed10, 10ull * x, 10), sample >> 6u) << x;
                    EXPECT_EQ(StreamValue(packed12, 12ull * x, 12), sample >> 4u) << x;
                }
                // Places of the last word that no pixel fills must be zero, as must its two lowest
                // bits, checked after the loop.
                for (uint32_t x = pixels; x < 3 * lj.size(); ++x)
                {
                    EXPECT_EQ((lj[x / 3] >> (2 + 10 * (x % 3))) & 0x3FF, 0u);
                }
                EXPECT_EQ(lj.back() & 3, 0u);
            }
        }
    }
}

// Runs each format through both stages as a caller would: the dispatcher converts one working
// line, then the writer copies it into successive rows of a frame.
TEST(EKVVideoLineUtilitiesTest, DispatcherAndFrameWriterStayWithinTheirBuffers)
{
    const EKV_PixelFormat formats[] = {
        EKV_PixelFormat_YCbCr10,    EKV_PixelFormat_YCbCr8,  EKV_PixelFormat_ARGB8,
        EKV_PixelFormat_RGBA8,      EKV_PixelFormat_RGB10,   EKV_PixelFormat_YUY28,
        EKV_PixelFormat_ABGR8,      EKV_PixelFormat_RGB_DPX, EKV_PixelFormat_YCbCr_DPX,
        EKV_PixelFormat_RGB_DPX_LE, EKV_PixelFormat_RGB12,   EKV_PixelFormat_RGB10_PACK,
        EKV_PixelFormat_RGB16};
    constexpr uint32_t cLines = 3;
    for (uint32_t width = 1; width <= 50; ++width)
    {
        const std::vector<uint16_t> line = TestLine(width);
        for (EKV_PixelFormat format : formats)
        {
            SCOPED_TRACE(testing::Message() << "width " << width << " format " << format);
            const uint32_t rowBytes = EKV_CalcRowBytesForFormat(format, width);
            // The conversion buffer needs the larger of 8 bytes a pixel and the row size, rounded
            // up to whole words. At width 1 the padded YCbCr10 row is the larger, 128 bytes
            // against 8; at width 50 it is 400 bytes a line against a row of 256.
            std::vector<uint32_t> converted((std::max(8 * width, rowBytes) + 3) / 4);
            EKV_ConvertUnpacked10BitYCbCrToPixelFormat(line.data(), converted.data(), width, format);
            std::vector<uint8_t> frame(cLines * rowBytes, 0xEE);
            for (uint32_t y = 0; y < cLines; ++y)
            {
                WriteLineToBuffer(format, y, width, rowBytes, frame.data(), converted.data());
            }
            // Compared only once all lines are written, so a line that disturbed an earlier row
            // would be noticed. Each row must equal the same converted line.
            for (uint32_t y = 0; y < cLines; ++y)
            {
                EXPECT_EQ(std::memcmp(frame.data() + y * rowBytes, converted.data(), rowBytes), 0) << y;
            }
        }
    }
}

// Checks that the dispatcher gives the same result as calling the single converters by hand, for a
// few formats whose layout can be compared directly.
TEST(EKVVideoLineUtilitiesTest, DispatcherMatchesTheBuildingBlocks)
{
    // 14 pixels take three groups of six, or 12 words, and leave part of the 48-pixel run of 32
    // words as padding.
    const uint32_t width = 14;
    const std::vector<uint16_t> line = TestLine(width);
    std::vector<uint32_t> out(2 * width + 32);
    // Takes a copy of the buffer as it is at the time of the call, because each dispatcher call
    // below writes over the result of the one before.
    const auto bytes = [&out](size_t count)
    {
        return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(out.data()),
                                    reinterpret_cast<const uint8_t*>(out.data()) + count);
    };

    // Format 1: the v210 words, zero to the end of the 48-pixel run.
    EKV_ConvertUnpacked10BitYCbCrToPixelFormat(line.data(), out.data(), width, EKV_PixelFormat_YCbCr10);
    std::vector<uint32_t> v210(12);
    EKV_PackTo10BitYCbCrBuffer(line.data(), v210.data(), width);
    EXPECT_TRUE(std::equal(v210.begin(), v210.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 12, out.begin() + 32, [](uint32_t w) { return w == 0; }));

    // Format 24: R G B samples of the 16-bit conversion (SD below 1280 pixels).
    EKV_ConvertUnpacked10BitYCbCrToPixelFormat(line.data(), out.data(), width, EKV_PixelFormat_RGB16);
    std::vector<EKV_RGBAlpha16BitPixel> rgb16(width);
    // The SD flag must match what the dispatcher chooses from the width; with a width of 1280 or
    // more this comparison would need false.
    EKV_ConvertLineto16BitRGB(line.data(), rgb16.data(), width, true);
    std::vector<uint16_t> samples(3 * width);
    std::memcpy(samples.data(), out.data(), 6 * width);
    for (uint32_t x = 0; x < width; ++x)
    {
        EXPECT_EQ(samples[3 * x], rgb16[x].red);
        EXPECT_EQ(samples[3 * x + 1], rgb16[x].green);
        EXPECT_EQ(samples[3 * x + 2], rgb16[x].blue);
    }

    // Formats 3, 4 and 7: B G R A, then A R G B and R G B A.
    std::vector<EKV_RGBAlphaPixel> rgb8(width);
    EKV_ConvertLinetoRGB(line.data(), rgb8.data(), width, true);
    EKV_ConvertUnpacked10BitYCbCrToPixelFormat(line.data(), out.data(), width, EKV_PixelFormat_ARGB8);
    const std::vector<uint8_t> argb = bytes(4 * width);
    EKV_ConvertUnpacked10BitYCbCrToPixelFormat(line.data(), out.data(), width, EKV_PixelFormat_RGBA8);
    const std::vector<uint8_t> rgba = bytes(4 * width);
    EKV_ConvertUnpacked10BitYCbCrToPixelFormat(line.data(), out.data(), width, EKV_PixelFormat_ABGR8);
    const std::vector<uint8_t> abgr = bytes(4 * width);
    for (uint32_t x = 0; x < width; ++x)
    {
        const EKV_RGBAlphaPixel& p = rgb8[x];
        // The format names don't give the byte order in memory, so the expected arrays spell it
        // out: ARGB8, for one, starts with blue.
        EXPECT_EQ((std::array<uint8_t, 4>{argb[4 * x], argb[4 * x + 1], argb[4 * x + 2], argb[4 * x + 3]}),
                  (std::array<uint8_t, 4>{p.blue, p.green, p.red, p.alpha}));
        EXPECT_EQ((std::array<uint8_t, 4>{rgba[4 * x], rgba[4 * x + 1], rgba[4 * x + 2], rgba[4 * x + 3]}),
                  (std::array<uint8_t, 4>{p.alpha, p.red, p.green, p.blue}));
        EXPECT_EQ((std::array<uint8_t, 4>{abgr[4 * x], abgr[4 * x + 1], abgr[4 * x + 2], abgr[4 * x + 3]}),
                  (std::array<uint8_t, 4>{p.red, p.green, p.blue, p.alpha}));
    }

    // Formats without a conversion leave the buffer alone.
    std::fill(out.begin(), out.end(), 0x12345678u);
    for (uint32_t format : {0u, 10u, 15u, 18u, 25u, 30u, 99u})
    {
        EKV_ConvertUnpacked10BitYCbCrToPixelFormat(line.data(), out.data(), width,
                                                   static_cast<EKV_PixelFormat>(format));
    }
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint32_t w) { return w == 0x12345678u; }));
}

// Follows Bayer output through the frame writer, where the colour choice depends on the row
// number. It checks the spacing of the rows as well as the samples in them.
TEST(EKVVideoLineUtilitiesTest, BayerFramesForEveryWidth)
{
    constexpr uint32_t cLines = 4;
    for (uint32_t width = 1; width <= 50; ++width)
    {
        const std::vector<uint16_t> line = TestLine(width);
        const uint32_t rowBytes = EKV_CalcRowBytesForFormat(EKV_PixelFormat_Bayer12_DPX_LJ, width);
        std::vector<uint32_t> converted(2 * width);
        // For a Bayer format the dispatcher delivers full 16-bit RGB pixels, 8 bytes each, and not
        // yet a mosaic. The writer picks the colours later, since only it knows the row, so one
        // converted line can serve all rows, phases and layouts below.
        EKV_ConvertUnpacked10BitYCbCrToPixelFormat(line.data(), converted.data(), width,
                                                   EKV_PixelFormat_Bayer10_DPX_LJ);
        std::vector<EKV_RGBAlpha16BitPixel> rgb(width);
        std::memcpy(rgb.data(), converted.data(), 8 * width);
        // One word for each started group of three pixels. The 10-bit packed layout uses the same
        // pitch, as its 30 bits per three pixels fit in those 32.
        const uint32_t ljPitch = (width + 2) / 3 * 4;
        struct Layout
        {
            EKV_PixelFormat format;
            bool phased;
            uint32_t pitch;
        };
        // The pitch is the distance at which rows are expected, which differs from the rowBytes
        // handed to the writer. Bayer12_Packed appears twice because its spacing depends on the
        // overload: 2 bytes a pixel without a phase, a quarter of rowBytes with one.
        const Layout layouts[] = {
            {EKV_PixelFormat_Bayer10_DPX_LJ, true, ljPitch},
            {EKV_PixelFormat_Bayer12_DPX_LJ, true, 2 * width},
            {EKV_PixelFormat_Bayer10_Packed, true, ljPitch},
            {EKV_PixelFormat_Bayer12_Packed, false, 2 * width},
            {EKV_PixelFormat_Bayer12_Packed, true, rowBytes / 4},
        };
        for (const Layout& layout : layouts)
        {
            for (uint32_t phase = 1; phase <= 4; ++phase)
            {
                // The overload without a phase argument gives the RGGB pattern, so it is compared
                // with phase 1 only.
                if (!layout.phased && phase != 1)
                {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << "width " << width << " format " << layout.format << " phase " << phase
                             << (layout.phased ? "" : " (first form)"));
                std::vector<uint8_t> frame(cLines * layout.pitch, 0xEE);
                for (uint32_t y = 0; y < cLines; ++y)
                {
                    if (layout.phased)
                    {
                        WriteLineToBuffer(layout.format, static_cast<EKV_BayerColorPhase>(phase), y, width,
                                          rowBytes, frame.data(), converted.data());
                    }
                    else
                    {
                        WriteLineToBuffer(layout.format, y, width, rowBytes, frame.data(), converted.data());
                    }
                }
                for (uint32_t y = 0; y < cLines; ++y)
                {
                    const std::vector<uint8_t> row(frame.begin() + y * layout.pitch,
                                                   frame.begin() + (y + 1) * layout.pitch);
                    for (uint32_t x = 0; x < width; ++x)
                    {
                        // The row number counts twice: it selects the place in the frame and,
                        // through its parity, the colours of the row.
                        const uint16_t sample = Colour(rgb[x], PhaseColour(phase, y, x));
                        switch (layout.format)
                        {
                        case EKV_PixelFormat_Bayer10_DPX_LJ:
                            // Pixel 4 is the second of word 1, so it starts at bit 32 + 2 + 10 =
                            // 44.
                            EXPECT_EQ(StreamValue(row, 32ull * (x / 3) + 2 + 10 * (x % 3), 10), sample >> 6u);
                            break;
                        case EKV_PixelFormat_Bayer12_DPX_LJ:
                            EXPECT_EQ(StreamValue(row, 16ull * x, 16), sample);
                            break;
                        case EKV_PixelFormat_Bayer10_Packed:
                            EXPECT_EQ(StreamValue(row, 10ull * x, 10), sample >> 6u);
                            break;
                        default:
                            // An odd width loses the top four bits of its last sample to the 1.5-byte pitch.
                            if (12ull * (x + 1) <= 8ull * layout.pitch)
                            {
                                // With width 5 the phased pitch is 30 / 4 = 7 bytes, or 56 bits.
                                // The fifth sample would end at bit 60 and is skipped, while the
                                // first four are still checked. At 2 bytes a pixel each sample
                                // fits and none is skipped.
                                EXPECT_EQ(StreamValue(row, 12ull * x, 12), sample >> 4u) << x;
                            }
                            break;
                        }
                    }
                }
            }
        }
    }
}

// Goes the other way, from packed input to 8-bit RGB, and expects the same pixels as a direct
// conversion of the working line.
TEST(EKVVideoLineUtilitiesTest, PixelFormatToRGBA)
{
    // Seven pixels are one full group of six plus one, so the partly filled last group and an
    // unpaired last pixel are both covered.
    const uint32_t count = 7;
    const std::vector<uint16_t> line = TestLine(count);
    std::vector<EKV_RGBAlphaPixel> expected(count);
    EKV_ConvertLinetoRGB(line.data(), expected.data(), count, false);

    std::vector<uint32_t> v210((count + 5) / 6 * 4);
    EKV_PackTo10BitYCbCrBuffer(line.data(), v210.data(), count);
    std::vector<EKV_RGBAlphaPixel> out(count);
    // The final argument is false, as in the call that made the expected pixels; the two must
    // agree, because SD and HD use different matrices.
    EKV_ConvertPixelFormatToRGBA(v210.data(), out.data(), count, EKV_PixelFormat_YCbCr10, false);
    for (uint32_t x = 0; x < count; ++x)
    {
        EXPECT_EQ(std::memcmp(&out[x], &expected[x], 4), 0) << x;
    }

    // Held in words because the converter is called with word storage: 14 bytes round up to 4
    // words, and the last two bytes are not part of the line.
    std::vector<uint32_t> eight((2 * count + 3) / 4);
    EKV_ConvertLineto8BitYCbCr(line.data(), reinterpret_cast<uint8_t*>(eight.data()), count);
    std::vector<EKV_RGBAlphaPixel> fromEight(count);
    EKV_ConvertPixelFormatToRGBA(eight.data(), fromEight.data(), count, EKV_PixelFormat_YCbCr8, true);
    std::vector<uint8_t> eightBytes(2 * count);
    std::memcpy(eightBytes.data(), eight.data(), 2 * count);
    std::vector<EKV_RGBAlphaPixel> direct(count);
    // Compared with the byte overload and not with the pixels made above: the 8-bit line has
    // already lost two bits per sample, and this part uses the SD matrix.
    EKV_ConvertLinetoRGB(eightBytes.data(), direct.data(), count, true);
    EXPECT_EQ(std::memcmp(fromEight.data(), direct.data(), 4 * count), 0);

    std::vector<EKV_RGBAlphaPixel> untouched(count, {1, 2, 3, 4});
    // A format this function doesn't convert must leave the target alone, which is checked on the
    // first and the last pixel.
    EKV_ConvertPixelFormatToRGBA(v210.data(), untouched.data(), count, EKV_PixelFormat_YUY28, true);
    EXPECT_EQ(untouched[count - 1].alpha, 4);
    EXPECT_EQ(untouched[0].blue, 1);
}
