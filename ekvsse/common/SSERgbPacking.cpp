/*
 * Converts rows between RGB layouts and scales 4-byte pictures. Three templates do the layout work
 * for 8-bit, 16-bit and float pixels, and each public conversion just pairs one of them with a
 * channel order, so the order types carry the whole difference between formats. Vector loops
 * handle whole groups where SSE4.1 is compiled in, and scalar loops finish the row or do all of it
 * otherwise, with matching results. The two scalers each produce one destination row from the
 * whole source picture and have the parameter order in which SSE_Frame_Scale calls its scaler.
 */
#include "ekvsse/common/SSERgbPacking.h"

#include "ekvsse/common/SSEPacking.h"

#include <cmath>

namespace
{

// Output byte k of every pixel is input byte Bk (the byte-order changes), input 16-bit word Bk (the
// reductions) or input float lane Bk (the float conversions).
template <int B0, int B1, int B2, int B3> struct SSEOrder
{
    // Indexed by output position and holding input positions, so an order reads as "where does
    // this byte come from".
    static constexpr int kFrom[4] = {B0, B1, B2, B3};
};

// Source and destination must not overlap: the scalar loop writes output byte 0 before it has read
// every input byte, so reversing a pixel in place would lose one.
template <typename Order> void Reorder8(void* dst, const void* src, int32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    int32_t pixel = 0;
#if defined(__SSE4_1__)
    // The four-byte order is repeated for each pixel with 4 added per pixel, so SSEReverse gives
    // 3, 2, 1, 0, 7, 6, 5, 4 and so on.
    const int* k = Order::kFrom;
    const __m128i shuffle = _mm_setr_epi8(
        static_cast<char>(k[0]), static_cast<char>(k[1]), static_cast<char>(k[2]), static_cast<char>(k[3]),
        static_cast<char>(4 + k[0]), static_cast<char>(4 + k[1]), static_cast<char>(4 + k[2]),
        static_cast<char>(4 + k[3]), static_cast<char>(8 + k[0]), static_cast<char>(8 + k[1]),
        static_cast<char>(8 + k[2]), static_cast<char>(8 + k[3]), static_cast<char>(12 + k[0]),
        static_cast<char>(12 + k[1]), static_cast<char>(12 + k[2]), static_cast<char>(12 + k[3]));
    // A count of 7 takes one pass here and leaves three pixels to the scalar loop, so neither
    // loads nor stores go past the row.
    for (; pixel + 4 <= count; pixel += 4)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * pixel));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * pixel), _mm_shuffle_epi8(v, shuffle));
    }
#endif
    for (; pixel < count; ++pixel)
    {
        for (int byte = 0; byte < 4; ++byte)
        {
            out[4 * pixel + byte] = in[4 * pixel + Order::kFrom[byte]];
        }
    }
}

// This is 255 x 128, the largest word that still gives a byte after the shift by 7. Clamping to it
// makes every larger word 255: 16384 gives 128, while 32768 and 65535 both give 255.
constexpr int kTop16 = 32640;

template <typename Order> void Reduce16(void* dst, const void* src, int32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    int32_t pixel = 0;
#if defined(__SSE4_1__)
    // The order is applied after the words have been packed to bytes, so the indexes count bytes
    // and the second pixel starts at 4.
    const int* k = Order::kFrom;
    const __m128i shuffle = _mm_setr_epi8(
        static_cast<char>(k[0]), static_cast<char>(k[1]), static_cast<char>(k[2]), static_cast<char>(k[3]),
        static_cast<char>(4 + k[0]), static_cast<char>(4 + k[1]), static_cast<char>(4 + k[2]),
        static_cast<char>(4 + k[3]), -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i top = _mm_set1_epi16(static_cast<short>(kTop16));
    for (; pixel + 2 <= count; pixel += 2)
    {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * pixel));
        // The minimum must be unsigned; a signed one would see words from 32768 upwards as
        // negative and let them through the clamp.
        v = _mm_srli_epi16(_mm_min_epu16(v, top), 7);
        // Every word is at most 255 by now, so the saturating pack changes no value. It fills both
        // halves with the same eight bytes, and the shuffle uses the lower half.
        v = _mm_shuffle_epi8(_mm_packus_epi16(v, v), shuffle);
        // Stores 8 bytes, exactly the two pixels of this pass.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * pixel), v);
    }
#endif
    for (; pixel < count; ++pixel)
    {
        for (int byte = 0; byte < 4; ++byte)
        {
            const int word = SSE_Load16(in + 8 * pixel + 2 * Order::kFrom[byte]);
            out[4 * pixel + byte] = static_cast<uint8_t>(std::min(word, kTop16) >> 7);
        }
    }
}

template <typename Order> void ReduceFloat(void* dst, const void* src, int32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
#if defined(__SSE4_1__)
    // Each code sits in the lowest byte of its 32-bit lane, so lane k is found at byte 4 x k.
    const int* k = Order::kFrom;
    const __m128i shuffle =
        _mm_setr_epi8(static_cast<char>(4 * k[0]), static_cast<char>(4 * k[1]), static_cast<char>(4 * k[2]),
                      static_cast<char>(4 * k[3]), -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128 scale = _mm_set1_ps(255.0f);
    // One pixel fills a whole vector, so there is no remainder to finish separately.
    for (int32_t pixel = 0; pixel < count; ++pixel)
    {
        // max() takes its second operand when the first is NaN, so NaN becomes 0 as on the scalar path.
        __m128 v = _mm_mul_ps(_mm_loadu_ps(reinterpret_cast<const float*>(in + 16 * pixel)), scale);
        v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), scale);
        // The conversion truncates like SSE_FloatCode: 0.5 becomes 127.5 and then 127. Values are
        // already within 0 to 255, so the lowest byte of each lane holds the complete code.
        const __m128i codes = _mm_shuffle_epi8(_mm_cvttps_epi32(v), shuffle);
        SSE_Store32(out + 4 * pixel, static_cast<uint32_t>(_mm_cvtsi128_si32(codes)));
    }
#else
    for (int32_t pixel = 0; pixel < count; ++pixel)
    {
        for (int byte = 0; byte < 4; ++byte)
        {
            const float value = SSE_LoadFloat(in + 16 * pixel + 4 * Order::kFrom[byte]);
            out[4 * pixel + byte] = static_cast<uint8_t>(SSE_FloatCode(value, 255.0f));
        }
    }
#endif
}

// B64A words and BGRF lanes run blue, green, red, alpha; A64B words and FRGB lanes alpha, red, green, blue.
typedef SSEOrder<3, 2, 1, 0> SSEReverse;
typedef SSEOrder<0, 1, 2, 3> SSEKeep;
// Exchanging bytes 0 and 2 undoes itself, so the same order serves both directions between BGRA
// and RGBA; the same is true of SSEReverse between BGRA and ARGB.
typedef SSEOrder<2, 1, 0, 3> SSESwapRedBlue;
// Moves the first channel to the end: alpha, red, green, blue becomes red, green, blue, alpha.
// SSEAlphaFirst is its inverse.
typedef SSEOrder<1, 2, 3, 0> SSEAlphaLast;
typedef SSEOrder<3, 0, 1, 2> SSEAlphaFirst;

// The top eight bits of a 16-bit word.
uint8_t High(const uint8_t* word)
{
    // On little-endian words the high byte comes second. Here full scale is 65535 and nothing is
    // clamped, so 32768 gives 128, whereas Reduce16 gives 255 for the same word.
    return word[1];
}

} // namespace

void SSE_BGRA8_To_ARGB8(void* dst, const void* src, int32_t count)
{
    Reorder8<SSEReverse>(dst, src, count);
}

void SSE_BGRA8_To_RGBA8(void* dst, const void* src, int32_t count)
{
    Reorder8<SSESwapRedBlue>(dst, src, count);
}

void SSE_ARGB8_To_BGRA8(void* dst, const void* src, int32_t count)
{
    Reorder8<SSEReverse>(dst, src, count);
}

void SSE_ARGB8_To_RGBA8(void* dst, const void* src, int32_t count)
{
    Reorder8<SSEAlphaLast>(dst, src, count);
}

void SSE_RGBA8_To_BGRA8(void* dst, const void* src, int32_t count)
{
    Reorder8<SSESwapRedBlue>(dst, src, count);
}

void SSE_RGBA8_To_ARGB8(void* dst, const void* src, int32_t count)
{
    Reorder8<SSEAlphaFirst>(dst, src, count);
}

void SSE_B64A_To_ARGB8(void* dst, const void* src, int32_t count)
{
    Reduce16<SSEReverse>(dst, src, count);
}

void SSE_B64A_To_RGBA8(void* dst, const void* src, int32_t count)
{
    Reduce16<SSESwapRedBlue>(dst, src, count);
}

void SSE_B64A_To_BGRA8(void* dst, const void* src, int32_t count)
{
    Reduce16<SSEKeep>(dst, src, count);
}

void SSE_A64B_To_ARGB8(void* dst, const void* src, int32_t count)
{
    Reduce16<SSEKeep>(dst, src, count);
}

void SSE_A64B_To_RGBA8(void* dst, const void* src, int32_t count)
{
    Reduce16<SSEAlphaLast>(dst, src, count);
}

void SSE_A64B_To_BGRA8(void* dst, const void* src, int32_t count)
{
    Reduce16<SSEReverse>(dst, src, count);
}

void SSE_BGRF_To_ARGB8(void* dst, const void* src, int32_t count)
{
    ReduceFloat<SSEReverse>(dst, src, count);
}

void SSE_BGRF_To_RGBA8(void* dst, const void* src, int32_t count)
{
    ReduceFloat<SSESwapRedBlue>(dst, src, count);
}

void SSE_BGRF_To_BGRA8(void* dst, const void* src, int32_t count)
{
    ReduceFloat<SSEKeep>(dst, src, count);
}

void SSE_FRGB_To_ARGB8(void* dst, const void* src, int32_t count)
{
    ReduceFloat<SSEKeep>(dst, src, count);
}

void SSE_FRGB_To_RGBA8(void* dst, const void* src, int32_t count)
{
    ReduceFloat<SSEAlphaLast>(dst, src, count);
}

void SSE_FRGB_To_BGRA8(void* dst, const void* src, int32_t count)
{
    ReduceFloat<SSEReverse>(dst, src, count);
}

void SSE_RGB48_LE_To_BGRA8(void* dst, const void* src, int32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    int32_t pixel = 0;
#if defined(__SSE4_1__)
    // Four pixels are 24 bytes: one 16-byte and one 8-byte load, so the row is never read past its end.
    const __m128i fromLow = _mm_setr_epi8(5, 3, 1, -1, 11, 9, 7, -1, -1, 15, 13, -1, -1, -1, -1, -1);
    // The second load starts at byte 16, in the middle of pixel 2: its red and green came with the
    // first load, and only its blue is here, at bytes 0-1. Pixel 3 follows at bytes 2-7. Each
    // index picks the high byte of a word.
    const __m128i fromHigh = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1, -1, 7, 5, 3, -1);
    // The source has no alpha, so every pixel is made opaque.
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; pixel + 4 <= count; pixel += 4)
    {
        const uint8_t* at = in + 6 * pixel;
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + 16));
        // An index of -1 yields zero, so the two shuffles fill different bytes and can be joined
        // by OR; pixel 2 is put together from both.
        const __m128i bgra = _mm_or_si128(
            _mm_or_si128(_mm_shuffle_epi8(low, fromLow), _mm_shuffle_epi8(high, fromHigh)), alpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * pixel), bgra);
    }
#endif
    for (; pixel < count; ++pixel)
    {
        const uint8_t* at = in + 6 * pixel;
        // Source words run red, green, blue, so blue is read from the third word to come first in
        // the output.
        out[4 * pixel] = High(at + 4);
        out[4 * pixel + 1] = High(at + 2);
        out[4 * pixel + 2] = High(at);
        out[4 * pixel + 3] = 255;
    }
}

void SSE_Scale_4444_to_4444_NearestPixel(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight,
                                         const void* src, int32_t srcStride, int32_t srcWidth,
                                         int32_t srcHeight)
{
    // Zero sizes would divide by zero below, and an empty source has no pixel to copy, so the
    // destination row is left untouched.
    if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
    {
        return;
    }
    // Rounding in the single-precision positions could reach one past the last line or column; they stay
    // on the picture.
    const float ratioY = static_cast<float>(srcHeight) / static_cast<float>(dstHeight);
    const int32_t line = std::min(static_cast<int32_t>(static_cast<float>(row) * ratioY), srcHeight - 1);
    const uint8_t* source = static_cast<const uint8_t*>(src) + static_cast<intptr_t>(line) * srcStride;
    uint8_t* out = static_cast<uint8_t*>(dstRow);
    const float step = static_cast<float>(srcWidth) / static_cast<float>(dstWidth);
    // The position is accumulated rather than multiplied out. From 8 pixels to 4 the step is 2 and
    // columns 0, 2, 4 and 6 are taken.
    float x = 0.0f;
    for (int32_t pixel = 0; pixel < dstWidth; ++pixel)
    {
        const int32_t column = std::min(static_cast<int32_t>(x), srcWidth - 1);
        // The pixel is copied whole, so the channel order does not matter, and memcpy needs no
        // alignment.
        std::memcpy(out + 4 * static_cast<intptr_t>(pixel), source + 4 * static_cast<intptr_t>(column), 4);
        x += step;
    }
}

void SSE_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight,
                                     const void* src, int32_t srcStride, int32_t srcWidth, int32_t srcHeight)
{
    if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
    {
        return;
    }
    const float y = static_cast<float>(row) * (static_cast<float>(srcHeight) / static_cast<float>(dstHeight));
    const int32_t y0 = std::min(static_cast<int32_t>(y), srcHeight - 1);
    // On the last line there is nothing below, so the line is blended with itself, which repeats
    // the edge instead of reading past the picture.
    const int32_t y1 = y0 + 1 < srcHeight ? y0 + 1 : srcHeight - 1;
    // The share of the lower line. Should rounding put y at srcHeight, y0 is clamped and this
    // becomes 1, which does no harm because both lines are then the same one.
    const float fy = y - static_cast<float>(y0);
    const uint8_t* top = static_cast<const uint8_t*>(src) + static_cast<intptr_t>(y0) * srcStride;
    const uint8_t* bottom = static_cast<const uint8_t*>(src) + static_cast<intptr_t>(y1) * srcStride;
    uint8_t* out = static_cast<uint8_t*>(dstRow);
    const float step = static_cast<float>(srcWidth) / static_cast<float>(dstWidth);
    const float toUnit = 1.0f / 255.0f;
    float x = 0.0f;
#if defined(__SSE4_1__)
    const __m128 unit = _mm_set1_ps(toUnit);
    const __m128 full = _mm_set1_ps(255.0f);
    const __m128 wy1 = _mm_set1_ps(fy);
    const __m128 wy0 = _mm_set1_ps(1.0f - fy);
    // Collects the lowest byte of the four 32-bit lanes into one pixel.
    const __m128i pack = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    // Widens the four channel bytes to floats in 0 to 1, one channel per lane, so a single blend
    // covers all channels, alpha included.
    const auto load = [unit](const uint8_t* p)
    {
        return _mm_mul_ps(
            _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(SSE_Load32(p))))), unit);
    };
#endif
    for (int32_t pixel = 0; pixel < dstWidth; ++pixel)
    {
        const int32_t x0 = std::min(static_cast<int32_t>(x), srcWidth - 1);
        // The same edge rule as for lines: the last column is its own right neighbour.
        const int32_t x1 = x0 + 1 < srcWidth ? x0 + 1 : x0;
        const float fx = x - static_cast<float>(x0);
#if defined(__SSE4_1__)
        const __m128 wx1 = _mm_set1_ps(fx);
        const __m128 wx0 = _mm_set1_ps(1.0f - fx);
        // Blends across each line first, then between the two lines. With 100 and 200 above and fx
        // = 0.25 the upper value is 125; with 75 on both sides below and fy = 0.5 the result is
        // 100.
        const __m128 upper = _mm_add_ps(_mm_mul_ps(load(top + 4 * static_cast<intptr_t>(x0)), wx0),
                                        _mm_mul_ps(load(top + 4 * static_cast<intptr_t>(x1)), wx1));
        const __m128 lower = _mm_add_ps(_mm_mul_ps(load(bottom + 4 * static_cast<intptr_t>(x0)), wx0),
                                        _mm_mul_ps(load(bottom + 4 * static_cast<intptr_t>(x1)), wx1));
        const __m128 value = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(upper, wy0), _mm_mul_ps(lower, wy1)), full);
        // Rounds to nearest rather than truncating, because scaling by 1/255 and back can land
        // just under the original code, and truncation would then darken an unblended pixel by
        // one.
        const __m128i codes = _mm_shuffle_epi8(SSE_RoundToInt(value), pack);
        SSE_Store32(out + 4 * static_cast<intptr_t>(pixel), static_cast<uint32_t>(_mm_cvtsi128_si32(codes)));
#else
        for (int channel = 0; channel < 4; ++channel)
        {
            // Reads one channel of a pixel on the 0 to 1 scale, the scalar counterpart of load.
            const auto at = [channel, toUnit](const uint8_t* line, int32_t column)
            { return static_cast<float>(line[4 * static_cast<intptr_t>(column) + channel]) * toUnit; };
            const float upper = at(top, x0) * (1.0f - fx) + at(top, x1) * fx;
            const float lower = at(bottom, x0) * (1.0f - fx) + at(bottom, x1) * fx;
            const float value = (upper * (1.0f - fy) + lower * fy) * 255.0f;
            // In the default rounding mode nearbyint sends ties to even, matching SSE_RoundToInt
            // on the vector path.
            out[4 * static_cast<intptr_t>(pixel) + channel] = static_cast<uint8_t>(std::nearbyint(value));
        }
#endif
        x += step;
    }
}
