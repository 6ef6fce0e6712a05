/*
 * Converts rows of 8-bit 4:2:2 video, stored as four-byte Cb, Y0, Cr, Y1 groups, from and to RGB
 * by adding up table rows instead of multiplying by a matrix. Towards video, a small reader type
 * turns each source packing into 8-bit red, green and blue codes, and one template sums six
 * lookups per pixel pair. Back to RGB, one loop walks the groups, interpolates chroma for the
 * second pixel and sums three lookups per pixel. Both loops call SSE_EnsureColourTables before
 * their first lookup. The public functions at the end just pick the reader, tables or output
 * order.
 */
#include "ekvsse/common/SSECbYCrY8.h"

#include "ekvsse/common/SSEColourTables.h"
#include "ekvsse/common/SSEPacking.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Points to rows of four floats, one row per code. The vector path fetches a row with _mm_load_ps,
// so every row has to start on a 16-byte boundary.
typedef const float (*SSEColourTable)[4];

// The six forward tables of one standard at 8-bit input.
struct SSEForwardTables
{
    // These three are indexed by the codes of the first pixel of a pair.
    SSEColourTable rCby0crx;
    SSEColourTable gCby0crx;
    SSEColourTable bCby0crx;
    // These three are indexed by the codes of the second pixel of a pair.
    SSEColourTable rXxxy1;
    SSEColourTable gXxxy1;
    SSEColourTable bXxxy1;
};

// Holds pointers only; the entries behind them are read after SSE_EnsureColourTables has run.
const SSEForwardTables kForward601 = {r_0_255_To_cby0crx_601_Table, g_0_255_To_cby0crx_601_Table,
                                      b_0_255_To_cby0crx_601_Table, r_0_255_To_xxxy1_601_Table,
                                      g_0_255_To_xxxy1_601_Table,   b_0_255_To_xxxy1_601_Table};
const SSEForwardTables kForward709 = {r_0_255_To_cby0crx_709_Table, g_0_255_To_cby0crx_709_Table,
                                      b_0_255_To_cby0crx_709_Table, r_0_255_To_xxxy1_709_Table,
                                      g_0_255_To_xxxy1_709_Table,   b_0_255_To_xxxy1_709_Table};

// An 8-bit code per component, as each source packing yields it.
struct SSERgbCodes
{
    // The codes index the tables without a bounds check, so a reader must deliver 0 to 255.
    int r;
    int g;
    int b;
};

int Code16(const uint8_t* p)
{
    return SSE_Code16(SSE_Load16(p), 7);
}

int CodeFloat(const uint8_t* p)
{
    return SSE_FloatCode(SSE_LoadFloat(p), 255.0f);
}

// Red, green and blue sit in 10-bit fields starting at bits 0, 10 and 20. Each shift skips two
// more bits, which keeps the upper eight bits of the field: a red field of 514 becomes 128. Bits
// 30 and 31 are ignored.
SSERgbCodes FromDpxWord(uint32_t word)
{
    return {static_cast<int>((word >> 2) & 0xFF), static_cast<int>((word >> 12) & 0xFF),
            static_cast<int>((word >> 22) & 0xFF)};
}

// Readers are the compile-time parameter of RgbToCbYCrY8: kBytes is the distance to the next
// pixel, and Read returns the colours in r, g, b order whatever their order in memory. A fourth
// component, where the packing has one, is not read.
struct SSEReadBGRA8
{
    static constexpr int kBytes = 4;
    static SSERgbCodes Read(const uint8_t* p) { return {p[2], p[1], p[0]}; }
};

struct SSEReadRGBA8
{
    static constexpr int kBytes = 4;
    static SSERgbCodes Read(const uint8_t* p) { return {p[0], p[1], p[2]}; }
};

struct SSEReadARGB8
{
    static constexpr int kBytes = 4;
    static SSERgbCodes Read(const uint8_t* p) { return {p[1], p[2], p[3]}; }
};

// 16-bit components with blue first; the word at offset 6 is skipped.
struct SSEReadB64A
{
    static constexpr int kBytes = 8;
    static SSERgbCodes Read(const uint8_t* p) { return {Code16(p + 4), Code16(p + 2), Code16(p)}; }
};

// The word at offset 0 is skipped and red starts at offset 2, the mirror image of SSEReadB64A.
struct SSEReadA64B
{
    static constexpr int kBytes = 8;
    static SSERgbCodes Read(const uint8_t* p) { return {Code16(p + 2), Code16(p + 4), Code16(p + 6)}; }
};

struct SSEReadBGRF
{
    static constexpr int kBytes = 16;
    static SSERgbCodes Read(const uint8_t* p) { return {CodeFloat(p + 8), CodeFloat(p + 4), CodeFloat(p)}; }
};

// The float at offset 0 is skipped; the colours follow in red, green, blue order.
struct SSEReadFRGB
{
    static constexpr int kBytes = 16;
    static SSERgbCodes Read(const uint8_t* p)
    {
        return {CodeFloat(p + 4), CodeFloat(p + 8), CodeFloat(p + 12)};
    }
};

struct SSEReadDpxLE
{
    static constexpr int kBytes = 4;
    static SSERgbCodes Read(const uint8_t* p) { return FromDpxWord(SSE_Load32(p)); }
};

// Differs from SSEReadDpxLE only in how the word is loaded; the field layout afterwards is the
// same.
struct SSEReadDpxBE
{
    static constexpr int kBytes = 4;
    static SSERgbCodes Read(const uint8_t* p) { return FromDpxWord(SSE_Load32BE(p)); }
};

// Takes the high byte of each little-endian 16-bit sample, so the low byte is cut off without
// rounding: 0x80FF gives 0x80.
struct SSEReadRGB48LE
{
    static constexpr int kBytes = 6;
    static SSERgbCodes Read(const uint8_t* p) { return {p[1], p[3], p[5]}; }
};

// Clamping comes first so that the cast sees a value that fits a byte. nearbyint follows the
// current rounding mode, by default ties to even, so 16.5 becomes 16. The SSE4.1 build has no
// caller, hence the attribute.
[[maybe_unused]] uint8_t RoundClamped(float value, float low, float high)
{
    return static_cast<uint8_t>(std::nearbyint(std::clamp(value, low, high)));
}

// Lanes of a summed pair: 0 Y1, 1 Cr, 2 Y0, 3 Cb. Studio-range offsets are added after the lookups, in the
// same order on the vector and the scalar path so that both give the same codes.
template <typename Reader>
void RgbToCbYCrY8(void* dst, const void* src, int32_t count, const SSEForwardTables& t)
{
    SSE_EnsureColourTables();
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    // An odd last pixel is dropped and its output is left untouched: a count of 5 writes two
    // groups, 8 bytes. A count below 2 writes nothing.
    const int32_t pairs = count / 2;
#if defined(__SSE4_1__)
    const __m128 offset = _mm_setr_ps(16.0f, 128.0f, 16.0f, 128.0f);
    const __m128 low = _mm_set1_ps(16.0f);
    // Luma lanes stop at 235 and chroma lanes at 240, so the order has to match the lane order of
    // the tables.
    const __m128 high = _mm_setr_ps(235.0f, 240.0f, 235.0f, 240.0f);
    // Picks the low byte of lanes 3, 2, 1 and 0, which turns the lane order into Cb, Y0, Cr, Y1 in
    // memory. The low byte is the whole code, since the lanes were limited to 240 at most.
    const __m128i toGroup = _mm_setr_epi8(12, 8, 4, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    for (int32_t pair = 0; pair < pairs; ++pair)
    {
        const SSERgbCodes first = Reader::Read(in);
        const SSERgbCodes second = Reader::Read(in + Reader::kBytes);
        __m128 sum = _mm_load_ps(t.rCby0crx[first.r]);
        sum = _mm_add_ps(sum, _mm_load_ps(t.gCby0crx[first.g]));
        sum = _mm_add_ps(sum, _mm_load_ps(t.bCby0crx[first.b]));
        sum = _mm_add_ps(sum, _mm_load_ps(t.rXxxy1[second.r]));
        sum = _mm_add_ps(sum, _mm_load_ps(t.gXxxy1[second.g]));
        sum = _mm_add_ps(sum, _mm_load_ps(t.bXxxy1[second.b]));
        // If the six lookups cancel to zero in every lane, the offsets alone remain and the group
        // becomes 128, 16, 128, 16.
        sum = _mm_min_ps(_mm_max_ps(_mm_add_ps(sum, offset), low), high);
        const __m128i group = _mm_shuffle_epi8(SSE_RoundToInt(sum), toGroup);
        SSE_Store32(out, static_cast<uint32_t>(_mm_cvtsi128_si32(group)));
        in += 2 * Reader::kBytes;
        out += 4;
    }
#else
    static constexpr float kOffset[4] = {16.0f, 128.0f, 16.0f, 128.0f};
    for (int32_t pair = 0; pair < pairs; ++pair)
    {
        const SSERgbCodes first = Reader::Read(in);
        const SSERgbCodes second = Reader::Read(in + Reader::kBytes);
        float sum[4];
        for (int lane = 0; lane < 4; ++lane)
        {
            sum[lane] = t.rCby0crx[first.r][lane] + t.gCby0crx[first.g][lane] + t.bCby0crx[first.b][lane] +
                        t.rXxxy1[second.r][lane] + t.gXxxy1[second.g][lane] + t.bXxxy1[second.b][lane] +
                        kOffset[lane];
        }
        // The lanes are written in reverse, giving the same byte order as the shuffle of the
        // vector path.
        out[0] = RoundClamped(sum[3], 16.0f, 240.0f);
        out[1] = RoundClamped(sum[2], 16.0f, 235.0f);
        out[2] = RoundClamped(sum[1], 16.0f, 240.0f);
        out[3] = RoundClamped(sum[0], 16.0f, 235.0f);
        in += 2 * Reader::kBytes;
        out += 4;
    }
#endif
}

#if defined(__SSE4_1__)
// Writes one RGB pixel from Y, Cb and Cr codes; inverse table lanes are 3 red, 2 green, 1 blue, 0 alpha.
void StorePixel(uint8_t* out, int y, int cb, int cr, bool bgra)
{
    // No offset is taken off the codes here, so any bias for studio-range luma or centred chroma
    // has to be part of the table entries.
    __m128 sum = _mm_load_ps(y_0_255_To_rgba8_601_Table[y]);
    sum = _mm_add_ps(sum, _mm_load_ps(cb_0_255_To_rgba8_601_Table[cb]));
    sum = _mm_add_ps(sum, _mm_load_ps(cr_0_255_To_rgba8_601_Table[cr]));
    sum = _mm_min_ps(_mm_max_ps(sum, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i codes = SSE_RoundToInt(sum);
    // Blue is lane 1, so BGRA starts at byte 4 and RGBA at byte 12. Index -1 yields a zero byte,
    // which leaves the top byte free for alpha.
    const __m128i order = bgra ? _mm_setr_epi8(4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)
                               : _mm_setr_epi8(12, 8, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    // BGRA pixels come out opaque, while RGBA pixels carry 0 in their fourth byte. The scalar
    // version keeps to the same values.
    const uint32_t alpha = bgra ? 0xFF000000u : 0u;
    SSE_Store32(out, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(codes, order))) | alpha);
}
#else
// Writes one RGB pixel from Y, Cb and Cr codes; inverse table lanes are 3 red, 2 green, 1 blue.
void StorePixel(uint8_t* out, int y, int cb, int cr, bool bgra)
{
    float rgb[4];
    // Starts at 1 because alpha is a constant; rgb[0] stays uninitialised and must not be read.
    for (int lane = 1; lane < 4; ++lane)
    {
        rgb[lane] = y_0_255_To_rgba8_601_Table[y][lane] + cb_0_255_To_rgba8_601_Table[cb][lane] +
                    cr_0_255_To_rgba8_601_Table[cr][lane];
    }
    const uint8_t red = RoundClamped(rgb[3], 0.0f, 255.0f);
    const uint8_t green = RoundClamped(rgb[2], 0.0f, 255.0f);
    const uint8_t blue = RoundClamped(rgb[1], 0.0f, 255.0f);
    if (bgra)
    {
        out[0] = blue;
        out[1] = green;
        out[2] = red;
        out[3] = 255;
    }
    else
    {
        out[0] = red;
        out[1] = green;
        out[2] = blue;
        out[3] = 0;
    }
}
#endif

// Each 4-byte group expands to 8 bytes of output. The destination must not be the source row,
// because the first pair written would already cover the second group before it is read.
void CbYCrY8ToRgb(void* dst, const void* src, int32_t count, bool bgra)
{
    SSE_EnsureColourTables();
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    const int32_t pairs = count / 2;
    for (int32_t pair = 0; pair < pairs; ++pair)
    {
        const uint8_t* group = in + 4 * static_cast<intptr_t>(pair);
        // The row's last pair has no successor; its own chroma stands in.
        const uint8_t* next = pair + 1 < pairs ? group + 4 : group;
        const int cb = group[0];
        const int cr = group[2];
        StorePixel(out, group[1], cb, cr, bgra);
        // The first pixel uses the group's chroma as stored; the second lies halfway to the next
        // group and gets the mean of both. Integer division drops the half: Cb 100 followed by 103
        // gives 101. For the last pair the mean of a value with itself leaves it unchanged.
        StorePixel(out + 4, group[3], (cb + next[0]) / 2, (cr + next[2]) / 2, bgra);
        out += 8;
    }
}

} // namespace

// The packing is a template argument and gets its own loop, while the standard is passed as data,
// so the 601 and 709 variants share one instantiation.
void SSE_BGRA8_To_CbYCrY8_601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadBGRA8>(dst, src, count, kForward601);
}

void SSE_BGRA8_To_CbYCrY8_709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadBGRA8>(dst, src, count, kForward709);
}

void SSE_RGBA8_To_CbYCrY8_601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadRGBA8>(dst, src, count, kForward601);
}

void SSE_RGBA8_To_CbYCrY8_709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadRGBA8>(dst, src, count, kForward709);
}

void SSE_ARGB8_To_CbYCrY8_601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadARGB8>(dst, src, count, kForward601);
}

void SSE_ARGB8_To_CbYCrY8_709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadARGB8>(dst, src, count, kForward709);
}

void SSE_B64A_To_CbYCrY8_601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadB64A>(dst, src, count, kForward601);
}

void SSE_B64A_To_CbYCrY8_709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadB64A>(dst, src, count, kForward709);
}

void SSE_A64B_To_CbYCrY8_601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadA64B>(dst, src, count, kForward601);
}

void SSE_A64B_To_CbYCrY8_709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadA64B>(dst, src, count, kForward709);
}

void SSE_BGRF_To_CbYCrY8_601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadBGRF>(dst, src, count, kForward601);
}

void SSE_BGRF_To_CbYCrY8_709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadBGRF>(dst, src, count, kForward709);
}

void SSE_FRGB_To_CbYCrY8_601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadFRGB>(dst, src, count, kForward601);
}

void SSE_FRGB_To_CbYCrY8_709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadFRGB>(dst, src, count, kForward709);
}

void SSE_DPX_LE_To_CbYCrY8_601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadDpxLE>(dst, src, count, kForward601);
}

void SSE_DPX_LE_To_CbYCrY8_709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadDpxLE>(dst, src, count, kForward709);
}

void SSE_DPX_BE_To_CbYCrY8_601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadDpxBE>(dst, src, count, kForward601);
}

void SSE_DPX_BE_To_CbYCrY8_709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadDpxBE>(dst, src, count, kForward709);
}

void SSE_RGB48_LE_To_CbYCrY8601(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadRGB48LE>(dst, src, count, kForward601);
}

void SSE_RGB48_LE_To_CbYCrY8709(void* dst, const void* src, int32_t count)
{
    RgbToCbYCrY8<SSEReadRGB48LE>(dst, src, count, kForward709);
}

// StorePixel reads only the 601 tables, so rows encoded with the 709 functions would come back
// with shifted colours.
void SSE_CbYCrY8_601_To_RGBA8(void* dst, const void* src, int32_t count)
{
    CbYCrY8ToRgb(dst, src, count, false);
}

void SSE_CbYCrY8_601_To_BGRA8(void* dst, const void* src, int32_t count)
{
    CbYCrY8ToRgb(dst, src, count, true);
}
