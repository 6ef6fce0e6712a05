/*
 * Converts rows of RGB pixels to 10-bit DPX words and DPX words back to BGRA8. A word holds red in
 * bits 22-31, green in 12-21 and blue in 2-11, with the low two bits 0 when written here. The
 * public functions only choose a channel layout and a byte order, then hand the row to From8,
 * From16, FromFloat, ToBGRA8 or ToBGRA8HalfRes. Words are built and taken apart in native order,
 * so the big-endian swap comes last when writing and first when reading. Where SSE4.1 is available
 * vectors do the bulk of a row.
 */
#include "ekvsse/common/SSEDpxRgb.h"

#include "ekvsse/common/SSEPacking.h"
#include "ekvstuff/common/EKVVideoLineUtilities.h"

namespace
{

// Byte offsets of blue, green and red inside a 4-byte pixel of each 8-bit packing.
struct SSEBytes8
{
    int blue;
    int green;
    int red;
};

// The initialisers run blue, green, red, the reverse of those of SSELanes.
constexpr SSEBytes8 kBGRA8 = {0, 1, 2};
constexpr SSEBytes8 kARGB8 = {3, 2, 1};
constexpr SSEBytes8 kRGBA8 = {2, 1, 0};

// Word 0xFF200010 is stored as bytes 10 00 20 FF in little-endian order and as FF 20 00 10 after
// the swap.
uint32_t Finish(uint32_t word, bool bigEndian)
{
    return bigEndian ? SSE_Swap32(word) : word;
}

// Each argument must be at most 1023, since a larger one would spill into the neighbouring field.
uint32_t DpxWordFrom10(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red << 22) | (green << 12) | (blue << 2);
}

// Source and destination both take 4 bytes per pixel. Vectors convert groups of four and the
// scalar loop the remaining zero to three, with the same bits as a result. A count of zero or less
// writes nothing.
void From8(void* dst, const void* src, int32_t count, const SSEBytes8& bytes, bool bigEndian)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    int32_t pixel = 0;
#if defined(__SSE4_1__)
    // Each pixel is moved to red, green, blue in bytes 3, 2 and 1 of its word; the fields are then cut out
    // and shifted down to their 10-bit places (green by 2, blue by 4), which leaves their low two bits 0.
    const auto at = [](int pixelIndex, int byte) { return static_cast<char>(4 * pixelIndex + byte); };
    // An index of -1 has its top bit set, which makes the shuffle write a zero byte; that clears
    // byte 0 of each word and drops alpha.
    const __m128i place =
        _mm_setr_epi8(-1, at(0, bytes.blue), at(0, bytes.green), at(0, bytes.red), -1, at(1, bytes.blue),
                      at(1, bytes.green), at(1, bytes.red), -1, at(2, bytes.blue), at(2, bytes.green),
                      at(2, bytes.red), -1, at(3, bytes.blue), at(3, bytes.green), at(3, bytes.red));
    const __m128i swap = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    const __m128i redMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i greenMask = _mm_set1_epi32(0x00FF0000);
    const __m128i blueMask = _mm_set1_epi32(0x0000FF00);
    for (; pixel + 4 <= count; pixel += 4)
    {
        const __m128i v =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * pixel)), place);
        // The masks have to come before the shifts, or the low bits of red would slide into the
        // green field and those of green into the blue one.
        __m128i words = _mm_or_si128(_mm_and_si128(v, redMask),
                                     _mm_or_si128(_mm_srli_epi32(_mm_and_si128(v, greenMask), 2),
                                                  _mm_srli_epi32(_mm_and_si128(v, blueMask), 4)));
        if (bigEndian)
        {
            words = _mm_shuffle_epi8(words, swap);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * pixel), words);
    }
#endif
    for (; pixel < count; ++pixel)
    {
        const uint8_t* p = in + 4 * pixel;
        SSE_Store32(out + 4 * pixel,
                    Finish(SSE_DpxWordFrom8(p[bytes.red], p[bytes.green], p[bytes.blue]), bigEndian));
    }
}

// Word indexes of red, green and blue inside a pixel of four 16-bit words or float lanes.
struct SSELanes
{
    int red;
    int green;
    int blue;
};

// The initialisers run red, green, blue, so blue is in lane 0 here and the unused alpha in lane 3.
constexpr SSELanes kBlueFirst = {2, 1, 0};
constexpr SSELanes kAlphaFirst = {1, 2, 3};

#if defined(__SSE4_1__)
// Multipliers that move each lane's 10-bit value to its field (red x 2^22, green x 2^12, blue x 2^2, alpha
// x 0); the fields are disjoint, so two horizontal additions join them into the pixel's word.
__m128i FieldMultipliers(const SSELanes& lanes)
{
    int32_t multipliers[4] = {0, 0, 0, 0};
    multipliers[lanes.red] = 1 << 22;
    multipliers[lanes.green] = 1 << 12;
    multipliers[lanes.blue] = 1 << 2;
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(multipliers));
}

// The first addition pairs up lanes within each pixel, the second completes the sums, so lane 0
// ends up with the word of first and lane 1 with that of second; lanes 2 and 3 repeat them.
__m128i JoinFields(__m128i first, __m128i second, bool bigEndian)
{
    const __m128i pairs = _mm_hadd_epi32(first, second);
    __m128i words = _mm_hadd_epi32(pairs, pairs);
    if (bigEndian)
    {
        words = _mm_shuffle_epi8(words, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
    }
    return words;
}
#endif

// A source pixel is four 16-bit words, 8 bytes, and becomes one 4-byte word. Codes from 32767
// upwards give 1023, and 16384 gives 16384 >> 5 = 512.
void From16(void* dst, const void* src, int32_t count, const SSELanes& lanes, bool bigEndian)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    int32_t pixel = 0;
#if defined(__SSE4_1__)
    const __m128i multipliers = FieldMultipliers(lanes);
    const __m128i top = _mm_set1_epi16(32767);
    for (; pixel + 2 <= count; pixel += 2)
    {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * pixel));
        // The limit must come before the shift: 32768 >> 5 would be 1024, one more than a 10-bit
        // field holds. The comparison is unsigned, so codes above 32767 count as large and not as
        // negative.
        v = _mm_srli_epi16(_mm_min_epu16(v, top), 5);
        const __m128i first = _mm_mullo_epi32(_mm_cvtepu16_epi32(v), multipliers);
        // The widening reads only the low four words, so the second pixel is first moved down by 8
        // bytes.
        const __m128i second = _mm_mullo_epi32(_mm_cvtepu16_epi32(_mm_srli_si128(v, 8)), multipliers);
        // Only the low 8 bytes are stored, the two finished words, so the last pair does not write
        // past the row.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * pixel), JoinFields(first, second, bigEndian));
    }
#endif
    for (; pixel < count; ++pixel)
    {
        const uint8_t* p = in + 8 * pixel;
        const auto code = [p](int lane)
        { return static_cast<uint32_t>(SSE_Code16(SSE_Load16(p + 2 * lane), 5)); };
        SSE_Store32(out + 4 * pixel,
                    Finish(DpxWordFrom10(code(lanes.red), code(lanes.green), code(lanes.blue)), bigEndian));
    }
}

// A source pixel is four floats, 16 bytes. The vector path takes one pixel at a time and so needs
// no scalar loop for a remainder. There the fraction is cut off: 1.0 gives 1023 and 0.5 gives 511.
void FromFloat(void* dst, const void* src, int32_t count, const SSELanes& lanes, bool bigEndian)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
#if defined(__SSE4_1__)
    const __m128i multipliers = FieldMultipliers(lanes);
    const __m128 scale = _mm_set1_ps(1023.0f);
    for (int32_t pixel = 0; pixel < count; ++pixel)
    {
        // max() takes its second operand when the first is NaN, so NaN becomes 0 as on the scalar path.
        __m128 v = _mm_mul_ps(_mm_loadu_ps(reinterpret_cast<const float*>(in + 16 * pixel)), scale);
        // The lower limit has to be applied first: min() also returns its second operand for NaN,
        // so the other order would turn NaN into 1023. Limiting before the integer conversion also
        // keeps infinities and huge values at the ends of the range.
        v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), scale);
        const __m128i fields = _mm_mullo_epi32(_mm_cvttps_epi32(v), multipliers);
        // The pixel is passed as both operands because only lane 0 of the result is used.
        SSE_Store32(out + 4 * pixel,
                    static_cast<uint32_t>(_mm_cvtsi128_si32(JoinFields(fields, fields, bigEndian))));
    }
#else
    for (int32_t pixel = 0; pixel < count; ++pixel)
    {
        const uint8_t* p = in + 16 * pixel;
        const auto code = [p](int lane)
        { return static_cast<uint32_t>(SSE_FloatCode(SSE_LoadFloat(p + 4 * lane), 1023.0f)); };
        SSE_Store32(out + 4 * pixel,
                    Finish(DpxWordFrom10(code(lanes.red), code(lanes.green), code(lanes.blue)), bigEndian));
    }
#endif
}

#if defined(__SSE4_1__)
// Expects words in native byte order. Keeps the upper eight bits of each 10-bit field, so 1023
// becomes 255 and 3 becomes 0, and sets alpha to 255. Word 0xFF200010 becomes red 255, green 128,
// blue 1, the values SSE_DpxWordFrom8 builds it from.
__m128i BGRA8FromWords(__m128i words)
{
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(words, 4), byte);
    const __m128i green = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(words, 14), byte), 8);
    // The logical shift brings in zeros from above, so red needs no mask.
    const __m128i red = _mm_slli_epi32(_mm_srli_epi32(words, 24), 16);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_or_si128(_mm_or_si128(blue, green), _mm_or_si128(red, alpha));
}
#endif

void ToBGRA8(void* dst, const void* src, int32_t count, bool bigEndian)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    int32_t pixel = 0;
#if defined(__SSE4_1__)
    const __m128i swap = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    for (; pixel + 4 <= count; pixel += 4)
    {
        __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * pixel));
        if (bigEndian)
        {
            // The swap must precede the unpacking, whose shifts rely on fields that are contiguous
            // in the native word.
            words = _mm_shuffle_epi8(words, swap);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * pixel), BGRA8FromWords(words));
    }
#endif
    // The line conversions' DPX reader does the last words (it loads each word through memcpy, so the
    // row needs no alignment).
    if (pixel < count)
    {
        EKV_UnPack10BitDPXtoRGBAlphaBitPixel(out + 4 * pixel,
                                             reinterpret_cast<const uint32_t*>(in + 4 * pixel),
                                             static_cast<uint32_t>(count - pixel), bigEndian);
    }
}

// Keeps every second source pixel without averaging. count is in source pixels and is used in
// whole groups of eight, each giving four output pixels: a count of 20 writes 8 pixels, from
// sources 0, 2, up to 14, and leaves the last four sources out.
void ToBGRA8HalfRes(void* dst, const void* src, int32_t count, bool bigEndian)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    const int32_t steps = count / 8;
    for (int32_t step = 0; step < steps; ++step)
    {
        const uint8_t* words = in + 32 * step;
#if defined(__SSE4_1__)
        const __m128 low = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)));
        const __m128 high = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 16)));
        // Picks words 0 and 2 of each half, which are words 0, 2, 4 and 6 of the group. The casts
        // to float only relabel the bits so that this two-source shuffle can be used.
        __m128i even = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
        if (bigEndian)
        {
            even =
                _mm_shuffle_epi8(even, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * step), BGRA8FromWords(even));
#else
        for (int pixel = 0; pixel < 4; ++pixel)
        {
            // Eight bytes are two words, so each turn skips one source pixel, as the vector path
            // does.
            EKV_UnPack10BitDPXtoRGBAlphaBitPixel(out + 16 * step + 4 * pixel,
                                                 reinterpret_cast<const uint32_t*>(words + 8 * pixel), 1,
                                                 bigEndian);
        }
#endif
    }
}

} // namespace

// An 8-bit code goes into the upper eight bits of its 10-bit field, which multiplies it by four:
// 255 becomes 1020, not 1023. Red 255, green 128 and blue 1 give 0xFF200010. Arguments must be at
// most 255.
uint32_t SSE_DpxWordFrom8(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red << 24) | (green << 14) | (blue << 4);
}

void SSE_BGRA8_To_DPX_LE(void* dst, const void* src, int32_t count)
{
    From8(dst, src, count, kBGRA8, false);
}

void SSE_BGRA8_To_DPX_BE(void* dst, const void* src, int32_t count)
{
    From8(dst, src, count, kBGRA8, true);
}

void SSE_ARGB8_To_DPX_LE(void* dst, const void* src, int32_t count)
{
    From8(dst, src, count, kARGB8, false);
}

void SSE_ARGB8_To_DPX_BE(void* dst, const void* src, int32_t count)
{
    From8(dst, src, count, kARGB8, true);
}

void SSE_RGBA8_To_DPX_LE(void* dst, const void* src, int32_t count)
{
    From8(dst, src, count, kRGBA8, false);
}

void SSE_RGBA8_To_DPX_BE(void* dst, const void* src, int32_t count)
{
    From8(dst, src, count, kRGBA8, true);
}

// The destination row needs half the bytes of the source row, 4 against 8 per pixel.
void SSE_B64A_To_DPX_LE(void* dst, const void* src, int32_t count)
{
    From16(dst, src, count, kBlueFirst, false);
}

void SSE_B64A_To_DPX_BE(void* dst, const void* src, int32_t count)
{
    From16(dst, src, count, kBlueFirst, true);
}

void SSE_A64B_To_DPX_LE(void* dst, const void* src, int32_t count)
{
    From16(dst, src, count, kAlphaFirst, false);
}

void SSE_A64B_To_DPX_BE(void* dst, const void* src, int32_t count)
{
    From16(dst, src, count, kAlphaFirst, true);
}

// The destination row needs a quarter of the bytes of the source row, 4 against 16 per pixel.
void SSE_BGRF_To_DPX_LE(void* dst, const void* src, int32_t count)
{
    FromFloat(dst, src, count, kBlueFirst, false);
}

void SSE_BGRF_To_DPX_BE(void* dst, const void* src, int32_t count)
{
    FromFloat(dst, src, count, kBlueFirst, true);
}

void SSE_FRGB_To_DPX_LE(void* dst, const void* src, int32_t count)
{
    FromFloat(dst, src, count, kAlphaFirst, false);
}

void SSE_FRGB_To_DPX_BE(void* dst, const void* src, int32_t count)
{
    FromFloat(dst, src, count, kAlphaFirst, true);
}

void SSE_DPX_BGRA8_LE(void* dst, const void* src, int32_t count)
{
    ToBGRA8(dst, src, count, false);
}

void SSE_DPX_BGRA8_BE(void* dst, const void* src, int32_t count)
{
    ToBGRA8(dst, src, count, true);
}

// The destination needs room for 4 * (count / 8) pixels of 4 bytes.
void SSE_DPX_LE_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count)
{
    ToBGRA8HalfRes(dst, src, count, false);
}

void SSE_DPX_BE_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count)
{
    ToBGRA8HalfRes(dst, src, count, true);
}
