/*
 * Turns camera RAW into 8-bit pictures in two stages that the caller runs one after the other. The
 * first unpacks 10-bit samples into a mosaic with one byte per sample; the second takes one green,
 * one blue and one red sample from each 2 x 2 cell and passes them through a matrix and three
 * output curves, giving half the width and height. A further routine applies the same correction
 * to a picture that already has its colours together. The correction object is built once per
 * picture, borrows the caller's curves and is only read while pixels are made.
 */
#include "ekvsse/common/SSERawDebayer.h"

#include "ekvsse/common/SSEPacking.h"

#include <cmath>

namespace
{

// Line strides in bytes of the RAW sources: the wide line's, and every other width's.
struct SSERawLineStride
{
    // A stride is the line's word count times 4: 4096 samples need 1366 words, hence 5464 bytes,
    // and 4116 samples need 1372 words, hence 5488.
    int32_t wideWidth;
    int32_t wideStride;
    int32_t otherStride;
};

constexpr SSERawLineStride kEkvLines = {4096, 5464, 5120};
constexpr SSERawLineStride kCanonLines = {4116, 5488, 5148};

// Both offsets are even, so the picture area starts on the same position of the 2 x 2 colour cell
// as the mosaic itself. An odd value would exchange the colours.
constexpr int32_t kCanonFirstLine = 10;
constexpr int32_t kCanonFirstColumn = 12;
constexpr int32_t kCurveEntries = 4096;

uint8_t Top8(uint32_t word, int field)
{
    // Field 0 occupies bits 2-11, so a shift of 4 drops its two low bits and the cast removes the
    // fields above. Fields 1 and 2 shift by 14 and 24; a sample of 1023 becomes 255.
    return static_cast<uint8_t>(word >> (4 + 10 * field));
}

void SubSampleLine(uint8_t* out, const uint8_t* in, int32_t words, int32_t width)
{
    // Counts finished groups of four words. The scalar loop resumes from it, and without SSE4.1 it
    // stays 0, so that loop does the whole line.
    int32_t group = 0;
#if defined(__SSE4_1__)
    // Whole groups of four words (twelve samples), as long as they fit both the line and the output; the
    // words after them go one by one.
    const int32_t groups = std::max(0, std::min((words - 1) / 4, width / 12));
    const __m128i byte = _mm_set1_epi32(0xFF);
    // Each word holds its three bytes in the low positions and a zero on top; the shuffle closes
    // those gaps, leaving twelve samples in a row.
    const __m128i gather = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    for (; group < groups; ++group)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * group));
        const __m128i first = _mm_and_si128(_mm_srli_epi32(v, 4), byte);
        const __m128i second = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(v, 14), byte), 8);
        // No mask is needed here, because the shift by 24 already clears everything but the top
        // eight bits.
        const __m128i third = _mm_slli_epi32(_mm_srli_epi32(v, 24), 16);
        const __m128i samples = _mm_shuffle_epi8(_mm_or_si128(first, _mm_or_si128(second, third)), gather);
        // The twelve bytes go out as 8 + 4, so the store never touches bytes beyond this group,
        // which at the end of the last line could lie outside the picture.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12 * group), samples);
        SSE_Store32(out + 12 * group + 8, static_cast<uint32_t>(_mm_extract_epi32(samples, 2)));
    }
#endif
    // At width 4096 the vector loop makes 341 groups, or 4092 samples; word 1364 then gives three
    // more and word 1365 the last one, with its other two fields skipped.
    for (int32_t sample = 12 * group, word = 4 * group; word < words && sample < width; ++word)
    {
        const uint32_t value = SSE_Load32(in + 4 * word);
        for (int field = 0; field < 3 && sample < width; ++field, ++sample)
        {
            out[sample] = Top8(value, field);
        }
    }
}

void SubSample(void* dst, const void* src, int32_t width, int32_t lines, const SSERawLineStride& strides)
{
    if (width <= 0 || lines <= 0)
    {
        return;
    }
    // The width selects the stride by exact match. It is also the output stride, and a line
    // supplies at most three samples per word: 5120 bytes hold 3840, and output columns beyond
    // that are not written.
    const int32_t stride = width == strides.wideWidth ? strides.wideStride : strides.otherStride;
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    for (int32_t line = 0; line < lines; ++line)
    {
        SubSampleLine(out + static_cast<intptr_t>(line) * width, in + static_cast<intptr_t>(line) * stride,
                      stride / 4, width);
    }
}

// The matrix and the curves of one picture.
class SSEColourCorrection
{
public:
    // The curves are not copied, so they must outlive the object, and each must hold 4096 entries
    // because Pixel can reach any index from 0 to 4095.
    SSEColourCorrection(const int32_t* redCurve, const int32_t* greenCurve, const int32_t* blueCurve,
                        const float (&m)[9])
        : mpRed(redCurve), mpGreen(greenCurve), mpBlue(blueCurve)
    {
        for (int input = 0; input < 3; ++input)
        {
            // Column `input` of the matrix, one output per lane: green, blue, red.
            for (int output = 0; output < 3; ++output)
            {
                // The matrix is stored by columns so that one input can be multiplied into all
                // three outputs at once. For example m5, the share of red in blue, lands in
                // mColumns[2][1].
                mColumns[input][output] = m[3 * output + input];
            }
            mColumns[input][3] = 0.0f;
        }
    }

    // One BGRA pixel from 8-bit green, blue and red.
    uint32_t Pixel(int green, int blue, int red) const
    {
        // Lanes hold curve indexes in the order green, blue, red. With an identity matrix a green
        // of 200 gives index 3200, and a curve entry of 3200 comes out as 200 again.
        int32_t corrected[4];
#if defined(__SSE4_1__)
        __m128 sum = _mm_mul_ps(_mm_load_ps(mColumns[0]), _mm_set1_ps(16.0f * static_cast<float>(green)));
        sum = _mm_add_ps(sum,
                         _mm_mul_ps(_mm_load_ps(mColumns[1]), _mm_set1_ps(16.0f * static_cast<float>(blue))));
        sum = _mm_add_ps(sum,
                         _mm_mul_ps(_mm_load_ps(mColumns[2]), _mm_set1_ps(16.0f * static_cast<float>(red))));
        // The maximum comes first with zero as its second operand, which turns a NaN lane into 0.
        // Clamping before rounding keeps the index at 4095 or less, inside the curve.
        sum =
            _mm_min_ps(_mm_max_ps(sum, _mm_setzero_ps()), _mm_set1_ps(static_cast<float>(kCurveEntries - 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(corrected), SSE_RoundToInt(sum));
#else
        const float x[3] = {16.0f * static_cast<float>(green), 16.0f * static_cast<float>(blue),
                            16.0f * static_cast<float>(red)};
        for (int output = 0; output < 3; ++output)
        {
            const float sum =
                mColumns[0][output] * x[0] + mColumns[1][output] * x[1] + mColumns[2][output] * x[2];
            // Written so that a NaN sum (a NaN in the matrix, or an infinity times a zero sample) fails the
            // comparison and takes entry 0, as the vector path's maximum does; std::max would hand the NaN
            // on, and its cast indexes far outside the curve.
            const float clamped = sum > 0.0f ? std::min(sum, static_cast<float>(kCurveEntries - 1)) : 0.0f;
            corrected[output] = static_cast<int32_t>(std::nearbyint(clamped));
        }
#endif
        // Keeps bits 4-11 of the entry. Curve entries should stay within 0 to 4095, since 4096
        // would wrap to 0 instead of saturating.
        const auto byte = [](int32_t entry)
        { return static_cast<uint32_t>(static_cast<uint8_t>(entry >> 4)); };
        return byte(mpBlue[corrected[1]]) | (byte(mpGreen[corrected[0]]) << 8) |
               (byte(mpRed[corrected[2]]) << 16) | 0xFF000000u;
    }

private:
    const int32_t* mpRed;
    const int32_t* mpGreen;
    const int32_t* mpBlue;
    // The alignment is required by the aligned loads in Pixel.
    alignas(16) float mColumns[3][4];
};

} // namespace

void SubSampleEkvRAW(void* dst, const void* src, int32_t width, int32_t lines)
{
    SubSample(dst, src, width, lines, kEkvLines);
}

void SubSampleCanonRAW(void* dst, const void* src, int32_t width, int32_t lines)
{
    SubSample(dst, src, width, lines, kCanonLines);
}

void ColorCorrectAndDebayerEkvRAW(void* dst, const int32_t* redCurve, const int32_t* greenCurve,
                                  const int32_t* blueCurve, int32_t width, int32_t height, float m0, float m1,
                                  float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                                  const void* src)
{
    const SSEColourCorrection correction(redCurve, greenCurve, blueCurve,
                                         {m0, m1, m2, m3, m4, m5, m6, m7, m8});
    // An odd height or width loses its last line or column, because every output pixel needs a
    // complete 2 x 2 cell.
    const int32_t rows = height / 2;
    const int32_t pixels = width / 2;
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    for (int32_t row = 0; row < rows; ++row)
    {
        const uint8_t* even = in + static_cast<intptr_t>(2 * row) * width;
        const uint8_t* odd = even + width;
        for (int32_t pixel = 0; pixel < pixels; ++pixel)
        {
            // The fourth sample of the cell, odd[2 * pixel + 1], is not read; the green comes from
            // the even line alone.
            SSE_Store32(out, correction.Pixel(even[2 * pixel], even[2 * pixel + 1], odd[2 * pixel]));
            out += 4;
        }
    }
}

void ColorCorrectAndDebayerCanonRAW(void* dst, const int32_t* redCurve, const int32_t* greenCurve,
                                    const int32_t* blueCurve, int32_t width, int32_t height, float m0,
                                    float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                                    float m8, int32_t srcStride, const void* src)
{
    const SSEColourCorrection correction(redCurve, greenCurve, blueCurve,
                                         {m0, m1, m2, m3, m4, m5, m6, m7, m8});
    const int32_t rows = height / 2;
    const int32_t pixels = width / 2;
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    for (int32_t row = 0; row < rows; ++row)
    {
        const uint8_t* line =
            in + static_cast<intptr_t>(kCanonFirstLine + 2 * row) * srcStride + kCanonFirstColumn;
        const uint8_t* next = line + srcStride;
        for (int32_t pixel = 0; pixel < pixels; ++pixel)
        {
            // The cell is laid out differently from the other mosaic: red then green on the first
            // line, blue at the odd column of the second. next[2 * pixel] is not read.
            SSE_Store32(out, correction.Pixel(line[2 * pixel + 1], next[2 * pixel + 1], line[2 * pixel]));
            out += 4;
        }
    }
}

void ColorCorectAndFormatRGB(void* dst, const int32_t* redCurve, const int32_t* greenCurve,
                             const int32_t* blueCurve, int32_t width, int32_t height, float m0, float m1,
                             float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                             const void* src, int32_t step)
{
    // Other steps are refused before the divisions below; 0 would divide by zero, and 4 / step is
    // exact only for these three.
    if (step != 1 && step != 2 && step != 4)
    {
        return;
    }
    const SSEColourCorrection correction(redCurve, greenCurve, blueCurve,
                                         {m0, m1, m2, m3, m4, m5, m6, m7, m8});
    const int32_t rows = height / step;
    const int32_t columns = width / step;
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    for (int32_t row = 0; row < rows; ++row)
    {
        // For a width divisible by step this is 4 bytes for each of the width / step pixels: width
        // 1920 at step 2 gives 3840 bytes for 960 pixels.
        const uint8_t* line = in + static_cast<intptr_t>(row) * (4 / step) * width;
        for (int32_t column = 0; column < columns; ++column)
        {
            const uint8_t* p = line + 4 * static_cast<intptr_t>(column);
            SSE_Store32(out, correction.Pixel(p[1], p[0], p[2]));
            out += 4;
        }
    }
}
