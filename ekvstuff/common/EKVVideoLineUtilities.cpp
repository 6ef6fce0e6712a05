/*
 * Converts single video lines between 4:2:2 YCbCr samples, RGB pixels and packed storage layouts.
 * The unpacked line, with samples in the order Cb Y Cr Y, is the hub: a dispatcher turns it into
 * the layout a pixel format asks for, often through wide RGB pixels that are then packed in place.
 * Bayer formats take two steps: the dispatcher leaves them as 16-bit RGB, and the mosaic is picked
 * when the line is written into its frame. No state is kept between calls.
 */
#include "ekvstuff/common/EKVVideoLineUtilities.h"

#include <cstring>
#include <vector>

namespace
{

constexpr uint16_t cBlackLuma = 64;
constexpr uint16_t cBlackChroma = 512;

// Word and sample stores go through memcpy: frame lines start at any byte.
void StoreWord(void* at, uint32_t word)
{
    std::memcpy(at, &word, sizeof(word));
}

uint32_t LoadWord(const void* at)
{
    uint32_t word = 0;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

uint32_t Swap(uint32_t word)
{
    return __builtin_bswap32(word);
}

// The samples of a line, 0 past its end.
class SampleReader
{
public:
    SampleReader(const uint16_t* line, uint32_t samples) : mLine(line), mSamples(samples) {}
    uint32_t operator[](uint32_t index) const { return index < mSamples ? mLine[index] : 0; }

private:
    const uint16_t* mLine;
    uint32_t mSamples;
};

// Writes values of a fixed bit width into a little-endian bit stream: each value fills the next bits,
// least significant first. Stops at the byte limit.
class BitStreamWriter
{
public:
    BitStreamWriter(uint8_t* out, uint32_t bytes) : mOut(out), mBytes(bytes) {}

    // bits must be below 32, as the mask comes from a 32-bit shift. Put(0xABC, 12) emits BC and
    // holds A; Put(0x123, 12) then emits 3A and 12. At most 7 bits stay pending between calls.
    void Put(uint32_t value, uint32_t bits)
    {
        mBuffer |= static_cast<uint64_t>(value & ((1u << bits) - 1)) << mBits;
        mBits += bits;
        while (mBits >= 8)
        {
            Emit();
        }
    }

    // Emits what is left of the last byte and zero bytes up to the limit.
    void Finish()
    {
        while (mWritten < mBytes)
        {
            Emit();
        }
    }

private:
    // Past the limit the byte is dropped but the buffer still shifts, so the loop in Put ends.
    // With fewer than 8 bits pending, the missing high bits go out as 0 and the count stops at 0
    // instead of wrapping.
    void Emit()
    {
        if (mWritten < mBytes)
        {
            mOut[mWritten++] = static_cast<uint8_t>(mBuffer & 0xFF);
        }
        mBuffer >>= 8;
        mBits = mBits >= 8 ? mBits - 8 : 0;
    }

    uint8_t* mOut;
    uint32_t mBytes;
    uint32_t mWritten = 0;
    uint64_t mBuffer = 0;
    uint32_t mBits = 0;
};

// YCbCr to RGB matrices: each component is (kY (Y - 64) + chroma terms) / 65536, rounded half away from
// zero.
struct Matrix
{
    int32_t kY;
    int32_t kR;
    int32_t kB;
    int32_t kGb;
    int32_t kGr;
};

// All four take samples on the 10-bit scale; the 8-bit pair yields results up to 255, the 10-bit
// pair is about four times as large. With c8BitSD, Y 940 gives 19078 * 876 / 65536 = 255.01, thus
// 255.
constexpr Matrix c8BitSD = {19078, 26150, 33051, 6419, 13320};
constexpr Matrix c8BitHD = {19123, 30684, 35489, 3585, 8972};
constexpr Matrix c10BitSD = {76309, 104597, 132201, 25674, 53279};
constexpr Matrix c10BitHD = {76495, 122737, 141958, 14342, 35890};

struct RGB
{
    int32_t r;
    int32_t g;
    int32_t b;
};

// Negative sums are negated before the shift so that they round like positive ones: 98304 (1.5)
// gives 2, and -98304 gives -2, which the clamp turns into 0.
int32_t Scale(int32_t sum, int32_t maximum)
{
    const int32_t rounded = sum >= 0 ? (sum + 32768) >> 16 : -((-sum + 32768) >> 16);
    return rounded < 0 ? 0 : (rounded > maximum ? maximum : rounded);
}

RGB ToRGB(const Matrix& m, int32_t y, int32_t cb, int32_t cr, int32_t maximum)
{
    const int32_t luma = m.kY * (y - 64);
    const int32_t dcb = cb - 512;
    const int32_t dcr = cr - 512;
    return {Scale(luma + m.kR * dcr, maximum), Scale(luma - m.kGb * dcb - m.kGr * dcr, maximum),
            Scale(luma + m.kB * dcb, maximum)};
}

// Walks a 4:2:2 line of count pixels, handing each pixel's Y, Cb and Cr (10-bit) to the sink. sample(i)
// gives sample i of the line, 10-bit.
template <typename Sample, typename Sink> void ForEachPixel(Sample sample, uint32_t count, Sink sink)
{
    const uint32_t samples = 2 * count;
    // A line with an odd count ends after a Cb and a Y, so its last Cr is missing; neutral 512
    // stands in for it and nothing past the line is read.
    const auto chroma = [&](uint32_t index)
    { return index < samples ? sample(index) : int32_t{cBlackChroma}; };
    for (uint32_t x = 0; x < count; ++x)
    {
        const uint32_t pair = x / 2;
        int32_t cb = chroma(4 * pair);
        int32_t cr = chroma(4 * pair + 2);
        // Odd pixels have no chroma of their own and take the mean of the pairs on both sides. In
        // a line of 4, pixel 1 averages samples 0 and 4 for Cb, while pixel 3 has no next pair and
        // keeps sample 4.
        if (x % 2 == 1 && 2 * pair + 2 < count)
        {
            cb = (cb + chroma(4 * pair + 4)) / 2;
            cr = (cr + chroma(4 * pair + 6)) / 2;
        }
        sink(x, sample(2 * x + 1), cb, cr);
    }
}

// Copies the pixel out by value, which lets the in-place packers overwrite its storage afterwards.
EKV_RGBAlpha16BitPixel LoadPixel16(const EKV_RGBAlpha16BitPixel* in, uint32_t index)
{
    EKV_RGBAlpha16BitPixel pixel;
    std::memcpy(&pixel, reinterpret_cast<const uint8_t*>(in) + index * sizeof(pixel), sizeof(pixel));
    return pixel;
}

EKV_RGBAlpha10BitPixel LoadPixel10(const EKV_RGBAlpha10BitPixel* in, uint32_t index)
{
    EKV_RGBAlpha10BitPixel pixel;
    std::memcpy(&pixel, reinterpret_cast<const uint8_t*>(in) + index * sizeof(pixel), sizeof(pixel));
    return pixel;
}

enum BayerColor
{
    cRed,
    cGreen,
    cBlue,
};

// By phase, the colours of row parity 0 and 1, column parity 0 and 1.
constexpr BayerColor cBayerColors[5][2][2] = {
    {{cRed, cGreen}, {cGreen, cBlue}}, // an unknown phase reads as R G / G B
    {{cRed, cGreen}, {cGreen, cBlue}}, {{cGreen, cRed}, {cBlue, cGreen}},
    {{cBlue, cGreen}, {cGreen, cRed}}, {{cGreen, cBlue}, {cRed, cGreen}},
};

uint16_t BayerSample(const EKV_RGBAlpha16BitPixel* in, uint32_t x, uint32_t line, EKV_BayerColorPhase phase)
{
    const uint32_t value = phase;
    const uint32_t row = value >= 1 && value <= 4 ? value : 0;
    const EKV_RGBAlpha16BitPixel pixel = LoadPixel16(in, x);
    switch (cBayerColors[row][line % 2][x % 2])
    {
    case cRed:
        return pixel.red;
    case cGreen:
        return pixel.green;
    default:
        return pixel.blue;
    }
}

// Divides rounding up: CeilDiv(2560, 3) is 854. The 64-bit operands let callers pass bit counts
// such as 12ull * count without wrapping at 32 bits.
uint32_t CeilDiv(uint64_t value, uint64_t divisor)
{
    return static_cast<uint32_t>((value + divisor - 1) / divisor);
}

} // namespace

uint32_t EKV_CalcRowBytesForFormat(EKV_PixelFormat format, uint32_t width)
{
    switch (format)
    {
    case EKV_PixelFormat_YCbCr10:
    case EKV_PixelFormat_YCbCr_DPX:
        // Rows come in whole blocks of 48 pixels, 128 bytes each: 1280 pixels need 27 blocks, 3456
        // bytes.
        return (width + 47) / 48 * 128;
    case EKV_PixelFormat_YCbCr8:
    case EKV_PixelFormat_YUY28:
        return width * 2;
    case EKV_PixelFormat_ARGB8:
    case EKV_PixelFormat_RGBA8:
    case EKV_PixelFormat_RGB10:
    case EKV_PixelFormat_ABGR8:
    case EKV_PixelFormat_RGB_DPX:
    case EKV_PixelFormat_RGB_DPX_LE:
    case EKV_PixelFormat_RGB10_PACK:
        return width * 4;
    case EKV_PixelFormat_RGB12:
        // 4.5 bytes a pixel; multiplying first keeps the half, and an odd width rounds down: 3
        // pixels give 13.
        return width * 36 / 8;
    case EKV_PixelFormat_RGB16:
    case EKV_PixelFormat_Bayer10_DPX_LJ:
    case EKV_PixelFormat_Bayer12_DPX_LJ:
    case EKV_PixelFormat_Bayer10_Packed:
    case EKV_PixelFormat_Bayer12_Packed:
        // For the Bayer formats this is the size of an RGB row; WriteLineToBuffer divides it to
        // get the 12-bit Bayer pitches.
        return width * 6;
    default:
        return 0;
    }
}

void EKV_MakeUnPacked10BitYCbCrBuffer(uint16_t* line, uint16_t y, uint16_t cb, uint16_t cr, uint32_t pixels)
{
    const uint16_t pattern[4] = {cb, y, cr, y};
    for (uint32_t i = 0; i < 2 * pixels; ++i)
    {
        line[i] = pattern[i % 4];
    }
}

void EKV_MakeUnPacked8BitYCbCrBuffer(uint8_t* line, uint8_t y, uint8_t cb, uint8_t cr, uint32_t pixels)
{
    const uint8_t pattern[4] = {cb, y, cr, y};
    for (uint32_t i = 0; i < 2 * pixels; ++i)
    {
        line[i] = pattern[i % 4];
    }
}

// Bits of keep: 1 for Y, 2 for Cb, 4 for Cr; a component whose bit is clear is set to its black
// value in place. A keep of 1 leaves luma and sets both chromas to 512, a grey picture. From 7 up,
// nothing changes.
void EKV_MaskUnPacked10BitYCbCrBuffer(uint16_t* line, uint16_t keep, uint32_t pixels)
{
    if (keep >= 7)
    {
        return;
    }
    for (uint32_t i = 0; i < 2 * pixels; ++i)
    {
        if (i % 2 == 1)
        {
            if ((keep & 1) == 0)
            {
                line[i] = cBlackLuma;
            }
        }
        else if ((keep & (i % 4 == 0 ? 2 : 4)) == 0)
        {
            line[i] = cBlackChroma;
        }
    }
}

// Drops the two low bits without rounding: 940 and 943 both become 235. Samples must lie within 10
// bits, or the cast cuts their top.
void EKV_ConvertLineto8BitYCbCr(const uint16_t* line, uint8_t* out, uint32_t pixels)
{
    for (uint32_t i = 0; i < 2 * pixels; ++i)
    {
        out[i] = static_cast<uint8_t>(line[i] >> 2);
    }
}

void EKV_UnPack10BitYCbCrBuffer(const uint32_t* words, uint16_t* line, uint32_t pixels)
{
    const uint32_t samples = 2 * pixels;
    for (uint32_t i = 0; i < samples; ++i)
    {
        // Three samples to a word, the first in the lowest bits, the top two bits unused: sample 4
        // is bits 10 to 19 of word 1.
        const uint32_t word = LoadWord(words + i / 3);
        line[i] = static_cast<uint16_t>((word >> (10 * (i % 3))) & 0x3FF);
    }
}

void EKV_PackTo10BitYCbCrBuffer(const uint16_t* line, uint32_t* words, uint32_t pixels)
{
    const SampleReader sample(line, 2 * pixels);
    // Writes whole groups of 6 pixels, 12 samples in 4 words: 1280 pixels give 856 words although
    // 854 would hold the samples. The reader supplies 0 for the rest, and the output needs room
    // for the full group.
    const uint32_t wordCount = CeilDiv(pixels, 6) * 4;
    for (uint32_t w = 0; w < wordCount; ++w)
    {
        const uint32_t word =
            (sample[3 * w] & 0x3FF) | (sample[3 * w + 1] & 0x3FF) << 10 | (sample[3 * w + 2] & 0x3FF) << 20;
        StoreWord(words + w, word);
    }
}

void EKV_PackTo10BitYCbCrDPXBuffer(const uint16_t* line, uint32_t* words, uint32_t pixels, bool swap)
{
    const SampleReader sample(line, 2 * pixels);
    const uint32_t wordCount = CeilDiv(2ull * pixels, 3);
    for (uint32_t w = 0; w < wordCount; ++w)
    {
        // The first sample goes into the top ten bits and bits 0 and 1 stay 0: samples 0x3FF, 0, 0
        // give 0xFFC00000, or 0x0000C0FF after the swap.
        const uint32_t word = (sample[3 * w] & 0x3FF) << 22 | (sample[3 * w + 1] & 0x3FF) << 12 |
                              (sample[3 * w + 2] & 0x3FF) << 2;
        StoreWord(words + w, swap ? Swap(word) : word);
    }
}

// Works in place on words with three fields in bits 0 to 29: multiplying by 4 moves them to bits 2
// to 31, then the bytes are reversed. The order of the fields stays. The word 1 becomes 4 and is
// stored as 0x04000000.
void EKV_RePackLineDataForYCbCrDPX(uint32_t* words, uint32_t count)
{
    for (uint32_t w = 0; w < count; ++w)
    {
        StoreWord(words + w, Swap(LoadWord(words + w) * 4));
    }
}

// Turns Cb Y0 Cr Y1 into Y0 Cb Y1 Cr in place. An odd pixel count leaves a last group of two
// bytes, where only Cb and Y0 are exchanged.
void EKV_Convert8BitYCbCrToYUY2(uint8_t* line, uint32_t pixels)
{
    const uint32_t bytes = 2 * pixels;
    for (uint32_t i = 0; i < bytes; i += 4)
    {
        const uint8_t cb = line[i];
        const uint8_t y0 = line[i + 1];
        line[i] = y0;
        line[i + 1] = cb;
        if (i + 3 < bytes)
        {
            const uint8_t cr = line[i + 2];
            line[i + 2] = line[i + 3];
            line[i + 3] = cr;
        }
    }
}

// Packs in place: each 4-byte word lands at or before the pixel it came from, and that pixel has
// already been copied, so no unread pixel is overwritten.
void EKV_PackRGB10BitFor10BitRGB(EKV_RGBAlpha10BitPixel* pixels, uint32_t count)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (uint32_t i = 0; i < count; ++i)
    {
        const EKV_RGBAlpha10BitPixel p = LoadPixel10(pixels, i);
        StoreWord(bytes + 4 * i, (p.red & 0x3FFu) | (p.green & 0x3FFu) << 10 | (p.blue & 0x3FFu) << 20);
    }
}

// The first three bytes hold the top eight bits of blue, green and red; the fourth gathers their
// low two bits. Red 1023 alone gives 00 00 FF 30.
void EKV_PackRGB10BitFor10BitRGBPacked(EKV_RGBAlpha10BitPixel* pixels, uint32_t count)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (uint32_t i = 0; i < count; ++i)
    {
        const EKV_RGBAlpha10BitPixel p = LoadPixel10(pixels, i);
        const uint8_t packed[4] = {
            static_cast<uint8_t>((p.blue & 0x3FF) >> 2), static_cast<uint8_t>((p.green & 0x3FF) >> 2),
            static_cast<uint8_t>((p.red & 0x3FF) >> 2),
            static_cast<uint8_t>((p.blue & 3) | (p.green & 3) << 2 | (p.red & 3) << 4)};
        std::memcpy(bytes + 4 * i, packed, sizeof(packed));
    }
}

void EKV_PackRGB10BitFor10BitDPX(EKV_RGBAlpha10BitPixel* pixels, uint32_t count, bool swap)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (uint32_t i = 0; i < count; ++i)
    {
        const EKV_RGBAlpha10BitPixel p = LoadPixel10(pixels, i);
        const uint32_t word = (p.red & 0x3FFu) << 22 | (p.green & 0x3FFu) << 12 | (p.blue & 0x3FFu) << 2;
        StoreWord(bytes + 4 * i, swap ? Swap(word) : word);
    }
}

// Undoes EKV_PackRGB10BitFor10BitDPX when given the same swap value, except that the fourth
// component is not written and keeps what out held.
void EKV_UnPack10BitDPXtoRGBAlpha10BitPixel(EKV_RGBAlpha10BitPixel* out, const uint32_t* words,
                                            uint32_t count, bool swap)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t word = swap ? Swap(LoadWord(words + i)) : LoadWord(words + i);
        out[i].red = static_cast<uint16_t>((word >> 22) & 0x3FF);
        out[i].green = static_cast<uint16_t>((word >> 12) & 0x3FF);
        out[i].blue = static_cast<uint16_t>((word >> 2) & 0x3FF);
    }
}

// Each shift is two more than the start of its field, which leaves the top eight of the ten bits:
// 1023 gives 255, and 512 gives 128.
void EKV_UnPack10BitDPXtoRGBAlphaBitPixel(uint8_t* out, const uint32_t* words, uint32_t count, bool swap)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t word = swap ? Swap(LoadWord(words + i)) : LoadWord(words + i);
        out[4 * i] = static_cast<uint8_t>((word >> 4) & 0xFF);      // blue, bits 4-11
        out[4 * i + 1] = static_cast<uint8_t>((word >> 14) & 0xFF); // green, bits 14-21
        out[4 * i + 2] = static_cast<uint8_t>((word >> 24) & 0xFF); // red, bits 24-31
        out[4 * i + 3] = 255;
    }
}

// Reverses the four bytes of each pixel, 0 1 2 3 to 3 2 1 0, so a second call undoes it.
void EKV_ConvertARGBToRGBA(uint8_t* pixels, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t* p = pixels + 4 * i;
        const uint8_t b0 = p[0];
        const uint8_t b1 = p[1];
        p[0] = p[3];
        p[1] = p[2];
        p[2] = b1;
        p[3] = b0;
    }
}

void EKV_ConvertARGBToABGR(uint8_t* pixels, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t* p = pixels + 4 * i;
        const uint8_t b0 = p[0];
        p[0] = p[2];
        p[2] = b0;
    }
}

// Six bytes are written for each pixel read, behind the next unread one, so out may be the buffer
// of in. The fourth component is dropped.
void EKV_Convert16BitARGBTo16BitRGB(const EKV_RGBAlpha16BitPixel* in, uint16_t* out, uint32_t count)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    for (uint32_t i = 0; i < count; ++i)
    {
        const EKV_RGBAlpha16BitPixel p = LoadPixel16(in, i);
        const uint16_t rgb[3] = {p.red, p.green, p.blue};
        std::memmove(bytes + 6 * i, rgb, sizeof(rgb));
    }
}

void EKV_Convert16BitARGBTo12BitRGBPacked(const EKV_RGBAlpha16BitPixel* in, uint8_t* out, uint32_t count)
{
    // Nine bytes hold two pixels; each group is read whole before it is written, so out may be in.
    const uint32_t groups = CeilDiv(count, 2);
    for (uint32_t g = 0; g < groups; ++g)
    {
        // An odd count pairs the last pixel with a zero one, and its group still writes nine
        // bytes: 3 pixels fill 18.
        EKV_RGBAlpha16BitPixel pair[2] = {LoadPixel16(in, 2 * g), {0, 0, 0, 0}};
        if (2 * g + 1 < count)
        {
            pair[1] = LoadPixel16(in, 2 * g + 1);
        }
        uint8_t packed[9];
        BitStreamWriter writer(packed, sizeof(packed));
        for (const EKV_RGBAlpha16BitPixel& p : pair)
        {
            writer.Put(p.red >> 4, 12);
            writer.Put(p.green >> 4, 12);
            writer.Put(p.blue >> 4, 12);
        }
        writer.Finish();
        std::memcpy(out + 9 * g, packed, sizeof(packed));
    }
}

void EKV_ConvertLinetoRGB(const uint8_t* line, EKV_RGBAlphaPixel* out, uint32_t count, bool sd)
{
    const Matrix& m = sd ? c8BitSD : c8BitHD;
    // Times 4 lifts 8-bit samples to the 10-bit scale that ToRGB expects: 235 becomes 940, 128
    // becomes 512.
    ForEachPixel([line](uint32_t i) { return int32_t{line[i]} * 4; }, count,
                 [&](uint32_t x, int32_t y, int32_t cb, int32_t cr)
                 {
                     const RGB rgb = ToRGB(m, y, cb, cr, 255);
                     out[x] = {static_cast<uint8_t>(rgb.b), static_cast<uint8_t>(rgb.g),
                               static_cast<uint8_t>(rgb.r), static_cast<uint8_t>(940 & 0xFF)};
                 });
}

void EKV_ConvertLinetoRGB(const uint16_t* line, EKV_RGBAlphaPixel* out, uint32_t count, bool sd)
{
    const Matrix& m = sd ? c8BitSD : c8BitHD;
    ForEachPixel([line](uint32_t i) { return int32_t{line[i]}; }, count,
                 [&](uint32_t x, int32_t y, int32_t cb, int32_t cr)
                 {
                     const RGB rgb = ToRGB(m, y, cb, cr, 255);
                     out[x] = {static_cast<uint8_t>(rgb.b), static_cast<uint8_t>(rgb.g),
                               static_cast<uint8_t>(rgb.r), static_cast<uint8_t>(940 & 0xFF)};
                 });
}

void EKV_ConvertLineto10BitRGB(const uint16_t* line, EKV_RGBAlpha10BitPixel* out, uint32_t count, bool sd)
{
    const Matrix& m = sd ? c10BitSD : c10BitHD;
    ForEachPixel([line](uint32_t i) { return int32_t{line[i]}; }, count,
                 [&](uint32_t x, int32_t y, int32_t cb, int32_t cr)
                 {
                     const RGB rgb = ToRGB(m, y, cb, cr, 1023);
                     out[x] = {static_cast<uint16_t>(rgb.b), static_cast<uint16_t>(rgb.g),
                               static_cast<uint16_t>(rgb.r), 940};
                 });
}

void EKV_ConvertLineto16BitRGB(const uint16_t* line, EKV_RGBAlpha16BitPixel* out, uint32_t count, bool sd)
{
    const Matrix& m = sd ? c10BitSD : c10BitHD;
    ForEachPixel([line](uint32_t i) { return int32_t{line[i]}; }, count,
                 [&](uint32_t x, int32_t y, int32_t cb, int32_t cr)
                 {
                     const RGB rgb = ToRGB(m, y, cb, cr, 1023);
                     // Times 64 puts the 10-bit value at the top of 16 bits: 1023 becomes 65472.
                     // The Bayer and 12-bit packers shift right by 6 or 4 and so count on this.
                     out[x] = {static_cast<uint16_t>(rgb.b * 64), static_cast<uint16_t>(rgb.g * 64),
                               static_cast<uint16_t>(rgb.r * 64), 940};
                 });
}

// The weights have 14 fraction bits and include the step from 8-bit input to the 10-bit scale; the
// shift rounds down. Pure red gives Y (11914 * 255 >> 14) + 64 = 249.
void EKV_HDConvertRGBAlphatoYCbCr(const EKV_RGBAlphaPixel* in, EKV_YCbCr10BitPixel* out)
{
    const int32_t r = in->red;
    const int32_t g = in->green;
    const int32_t b = in->blue;
    out->y = static_cast<uint16_t>(((11914 * r + 40095 * g + 4050 * b) >> 14) + 64);
    out->cb = static_cast<uint16_t>((((28073 * b - 6388 * r - 21595 * g) >> 14) + 512) & 0x3FF);
    out->cr = static_cast<uint16_t>((((28017 * r - 25349 * g - 2566 * b) >> 14) + 512) & 0x3FF);
}

// Same scheme with the SD weights: white gives Y 939 and chroma 512, and both chromas stay within
// 64 to 959.
void EKV_SDConvertRGBAlphatoYCbCr(const EKV_RGBAlphaPixel* in, EKV_YCbCr10BitPixel* out)
{
    const int32_t r = in->red;
    const int32_t g = in->green;
    const int32_t b = in->blue;
    out->y = static_cast<uint16_t>(((16828 * r + 33039 * g + 6416 * b) >> 14) + 64);
    out->cb = static_cast<uint16_t>((((28784 * b - 9713 * r - 19070 * g) >> 14) + 512) & 0x3FF);
    out->cr = static_cast<uint16_t>((((28784 * r - 24103 * g - 4681 * b) >> 14) + 512) & 0x3FF);
}

// Each pair of pixels takes its chroma from the first one, without averaging; the second adds only
// its Y.
void EKV_ConvertLineToYCbCr422(const EKV_RGBAlphaPixel* in, uint16_t* line, int count, int startPixel,
                               bool hd)
{
    if (count <= 0 || startPixel < 0)
    {
        return;
    }
    // Chroma belongs to pairs, so an odd start moves back one pixel: startPixel 5 begins at pixel
    // 4, which is sample 8.
    uint16_t* start = line + static_cast<uint32_t>(startPixel & ~1) * 2;
    const uint32_t pixels = static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < pixels; ++i)
    {
        EKV_YCbCr10BitPixel ycc;
        if (hd)
        {
            EKV_HDConvertRGBAlphatoYCbCr(in + i, &ycc);
        }
        else
        {
            EKV_SDConvertRGBAlphatoYCbCr(in + i, &ycc);
        }
        uint16_t* pair = start + (i / 2) * 4;
        if (i % 2 == 0)
        {
            pair[0] = ycc.cb;
            pair[1] = ycc.y;
            // The pair's Cr sits in its second pixel's place.
            if (i + 1 < pixels)
            {
                // With an odd count the last pixel writes just Cb and Y, staying within two
                // samples a pixel.
                pair[2] = ycc.cr;
            }
        }
        else
        {
            pair[3] = ycc.y;
        }
    }
}

void EKV_Convert16BitRGBtoBayer10BitDPXLJ(const EKV_RGBAlpha16BitPixel* in, uint32_t* out, uint32_t count,
                                          uint32_t line, EKV_BayerColorPhase phase)
{
    // Three 10-bit samples a word, the first one lowest, above two zero bits; 4 pixels take 2
    // words and the unused fields of the second are 0.
    const uint32_t words = (count + 2) / 3;
    for (uint32_t w = 0; w < words; ++w)
    {
        uint32_t word = 0;
        for (uint32_t k = 0; k < 3 && 3 * w + k < count; ++k)
        {
            word |= static_cast<uint32_t>(BayerSample(in, 3 * w + k, line, phase) >> 6) << (2 + 10 * k);
        }
        StoreWord(out + w, word);
    }
}

void EKV_Convert16BitRGBtoBayer12BitDPXLJ(const EKV_RGBAlpha16BitPixel* in, uint16_t* out, uint32_t count,
                                          uint32_t line, EKV_BayerColorPhase phase)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    for (uint32_t x = 0; x < count; ++x)
    {
        const uint16_t sample = BayerSample(in, x, line, phase);
        std::memcpy(bytes + 2 * x, &sample, sizeof(sample));
    }
}

void EKV_Convert16BitRGBtoBayer10BitDPXPacked(const EKV_RGBAlpha16BitPixel* in, uint8_t* out, uint32_t count,
                                              uint32_t line, EKV_BayerColorPhase phase)
{
    // Samples run on across byte borders: 5 pixels are 50 bits and take 7 bytes, the last filled
    // up with zero bits.
    BitStreamWriter writer(out, CeilDiv(10ull * count, 8));
    for (uint32_t x = 0; x < count; ++x)
    {
        writer.Put(BayerSample(in, x, line, phase) >> 6, 10);
    }
    writer.Finish();
}

void EKV_Convert16BitRGBtoBayer12BitDPXPacked(const EKV_RGBAlpha16BitPixel* in, uint8_t* out, uint32_t count,
                                              uint32_t line, EKV_BayerColorPhase phase)
{
    BitStreamWriter writer(out, CeilDiv(12ull * count, 8));
    for (uint32_t x = 0; x < count; ++x)
    {
        writer.Put(BayerSample(in, x, line, phase) >> 4, 12);
    }
    writer.Finish();
}

// Fills out with one line in the given format; an unknown format writes nothing. The RGB cases may
// first write wide pixels to out and pack them there, so out needs the size of the unpacked line,
// 8 bytes a pixel for the 16-bit cases, although the finished row is shorter.
void EKV_ConvertUnpacked10BitYCbCrToPixelFormat(const uint16_t* line, uint32_t* out, uint32_t width,
                                                EKV_PixelFormat format)
{
    // Width alone picks the colour matrix: 720 counts as SD, 1280 as HD.
    const bool sd = width < 1280;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    auto* rgb8 = reinterpret_cast<EKV_RGBAlphaPixel*>(out);
    auto* rgb10 = reinterpret_cast<EKV_RGBAlpha10BitPixel*>(out);
    auto* rgb16 = reinterpret_cast<EKV_RGBAlpha16BitPixel*>(out);
    const uint32_t rowBytes = EKV_CalcRowBytesForFormat(format, width);
    switch (format)
    {
    case EKV_PixelFormat_YCbCr10:
    {
        EKV_PackTo10BitYCbCrBuffer(line, out, width);
        const uint32_t packed = CeilDiv(width, 6) * 16;
        // Clears the rest of the padded row: at 1280 pixels, 3424 bytes are packed and the last 32
        // of 3456 are set to 0.
        std::memset(bytes + packed, 0, rowBytes - packed);
        break;
    }
    case EKV_PixelFormat_YCbCr_DPX:
    {
        EKV_PackTo10BitYCbCrDPXBuffer(line, out, width, true);
        const uint32_t packed = CeilDiv(2ull * width, 3) * 4;
        std::memset(bytes + packed, 0, rowBytes - packed);
        break;
    }
    case EKV_PixelFormat_YCbCr8:
        EKV_ConvertLineto8BitYCbCr(line, bytes, width);
        break;
    case EKV_PixelFormat_YUY28:
        EKV_ConvertLineto8BitYCbCr(line, bytes, width);
        EKV_Convert8BitYCbCrToYUY2(bytes, width);
        break;
    case EKV_PixelFormat_ARGB8:
        EKV_ConvertLinetoRGB(line, rgb8, width, sd);
        break;
    case EKV_PixelFormat_RGBA8:
        EKV_ConvertLinetoRGB(line, rgb8, width, sd);
        EKV_ConvertARGBToRGBA(bytes, width);
        break;
    case EKV_PixelFormat_ABGR8:
        EKV_ConvertLinetoRGB(line, rgb8, width, sd);
        EKV_ConvertARGBToABGR(bytes, width);
        break;
    case EKV_PixelFormat_RGB10:
        EKV_ConvertLineto10BitRGB(line, rgb10, width, sd);
        EKV_PackRGB10BitFor10BitRGB(rgb10, width);
        break;
    case EKV_PixelFormat_RGB_DPX:
        EKV_ConvertLineto10BitRGB(line, rgb10, width, sd);
        EKV_PackRGB10BitFor10BitDPX(rgb10, width, true);
        break;
    case EKV_PixelFormat_RGB_DPX_LE:
        EKV_ConvertLineto10BitRGB(line, rgb10, width, sd);
        EKV_PackRGB10BitFor10BitDPX(rgb10, width, false);
        break;
    case EKV_PixelFormat_RGB10_PACK:
        EKV_ConvertLineto10BitRGB(line, rgb10, width, sd);
        EKV_PackRGB10BitFor10BitRGBPacked(rgb10, width);
        break;
    case EKV_PixelFormat_RGB12:
    {
        EKV_ConvertLineto16BitRGB(line, rgb16, width, sd);
        // Whole pairs pack in place; a last single pixel's group of nine bytes would pass the 8 bytes of a
        // one-pixel line, so it goes through a group of its own and keeps only what fits.
        const uint32_t pairs = width / 2;
        EKV_Convert16BitARGBTo12BitRGBPacked(rgb16, bytes, 2 * pairs);
        if (width % 2 == 1)
        {
            uint8_t group[9];
            EKV_Convert16BitARGBTo12BitRGBPacked(rgb16 + 2 * pairs, group, 1);
            // A width of 1 leaves 8 bytes, so the group's last byte is dropped; width 3 leaves 24
            // - 9 = 15 and all nine are copied.
            const uint32_t room = 8 * width - 9 * pairs;
            std::memcpy(bytes + 9 * pairs, group, room < sizeof(group) ? room : sizeof(group));
        }
        break;
    }
    case EKV_PixelFormat_RGB16:
        EKV_ConvertLineto16BitRGB(line, rgb16, width, sd);
        EKV_Convert16BitARGBTo16BitRGB(rgb16, reinterpret_cast<uint16_t*>(out), width);
        break;
    case EKV_PixelFormat_Bayer10_DPX_LJ:
    case EKV_PixelFormat_Bayer12_DPX_LJ:
    case EKV_PixelFormat_Bayer10_Packed:
    case EKV_PixelFormat_Bayer12_Packed:
        // Stops at 16-bit RGB: choosing the Bayer colour takes the line number and the phase,
        // which this function is not given.
        EKV_ConvertLineto16BitRGB(line, rgb16, width, sd);
        break;
    default:
        break;
    }
}

// Handles two YCbCr formats; for others out is left untouched. The caller picks the matrix with
// sd, as it is not derived from count here.
void EKV_ConvertPixelFormatToRGBA(const uint32_t* in, EKV_RGBAlphaPixel* out, uint32_t count,
                                  EKV_PixelFormat format, bool sd)
{
    if (format == EKV_PixelFormat_YCbCr8)
    {
        EKV_ConvertLinetoRGB(reinterpret_cast<const uint8_t*>(in), out, count, sd);
    }
    else if (format == EKV_PixelFormat_YCbCr10)
    {
        // Sized for the whole last group of three samples.
        std::vector<uint16_t> line(CeilDiv(2ull * count, 3) * 3);
        EKV_UnPack10BitYCbCrBuffer(in, line.data(), count);
        EKV_ConvertLinetoRGB(line.data(), out, count, sd);
    }
}

namespace
{

// Places one converted line at its offset in frame. The Bayer cases build the mosaic from 16-bit
// RGB pixels; other formats are copied as they are, so converted must hold rowBytes bytes. The
// offset depends on the line number alone, so lines can come in any order.
void WriteLine(EKV_PixelFormat format, EKV_BayerColorPhase phase, uint32_t line, uint32_t width,
               uint32_t rowBytes, uint8_t* frame, const uint32_t* converted, uint32_t bayer12Pitch)
{
    const auto* pixels = reinterpret_cast<const EKV_RGBAlpha16BitPixel*>(converted);
    // Rows of whole 32-bit words. The packed 10-bit case shares this pitch: at 1920 pixels it uses
    // 2400 of 2560 bytes and leaves the rest unwritten.
    const uint64_t ljPitch = static_cast<uint64_t>((width + 2) / 3) * 4;
    switch (format)
    {
    case EKV_PixelFormat_Bayer10_DPX_LJ:
        EKV_Convert16BitRGBtoBayer10BitDPXLJ(pixels, reinterpret_cast<uint32_t*>(frame + line * ljPitch),
                                             width, line, phase);
        break;
    case EKV_PixelFormat_Bayer12_DPX_LJ:
        EKV_Convert16BitRGBtoBayer12BitDPXLJ(
            pixels, reinterpret_cast<uint16_t*>(frame + static_cast<uint64_t>(line) * (rowBytes / 3)), width,
            line, phase);
        break;
    case EKV_PixelFormat_Bayer10_Packed:
        EKV_Convert16BitRGBtoBayer10BitDPXPacked(pixels, frame + line * ljPitch, width, line, phase);
        break;
    case EKV_PixelFormat_Bayer12_Packed:
    {
        uint8_t* start = frame + static_cast<uint64_t>(line) * bayer12Pitch;
        const uint32_t packed = CeilDiv(12ull * width, 8);
        if (packed <= bayer12Pitch)
        {
            EKV_Convert16BitRGBtoBayer12BitDPXPacked(pixels, start, width, line, phase);
        }
        else
        {
            // An odd width does not fit a pitch of 1.5 bytes a pixel: the line keeps to its own pitch.
            std::vector<uint8_t> whole(packed);
            EKV_Convert16BitRGBtoBayer12BitDPXPacked(pixels, whole.data(), width, line, phase);
            // For 3 pixels the packed line is 5 bytes and the pitch 18 / 4 = 4, so only 4 are
            // copied and the next line's start is not touched.
            std::memcpy(start, whole.data(), bayer12Pitch);
        }
        break;
    }
    default:
        std::memcpy(frame + static_cast<uint64_t>(line) * rowBytes, converted, rowBytes);
        break;
    }
}

} // namespace

// Uses the RGGB phase and gives packed 12-bit Bayer lines a pitch of 2 bytes a pixel: 3840 at 1920
// pixels, of which 2880 are written.
void WriteLineToBuffer(EKV_PixelFormat format, uint32_t line, uint32_t width, uint32_t rowBytes,
                       uint8_t* frame, const uint32_t* converted)
{
    WriteLine(format, EKV_BayerColorPhase_RGGB, line, width, rowBytes, frame, converted, rowBytes / 3);
}

// Here the packed 12-bit pitch is 1.5 bytes a pixel, 2880 at 1920 pixels, so those lines touch.
// Write a frame of that format through one overload throughout, as the two place its lines at
// different offsets.
void WriteLineToBuffer(EKV_PixelFormat format, EKV_BayerColorPhase phase, uint32_t line, uint32_t width,
                       uint32_t rowBytes, uint8_t* frame, const uint32_t* converted)
{
    WriteLine(format, phase, line, width, rowBytes, frame, converted, rowBytes / 4);
}
