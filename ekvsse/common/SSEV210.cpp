#include "ekvsse/common/SSEV210.h"

#include "ekvsse/common/SSEColourTables.h"
#include "ekvsse/common/SSEDpxRgb.h"
#include "ekvsse/common/SSEPacking.h"

#include <cmath>

namespace
{

typedef const float (*SSEColourTable)[4];

constexpr int kGroupPixels = 6;
constexpr int kGroupBytes = 16;
// Bytes of a last group of 0 to 5 pixels: the words that carry its components.
constexpr int kPartialGroupBytes[kGroupPixels] = {0, 4, 8, 8, 12, 12};

// 10-bit codes of one source pixel.
struct SSECodes10
{
    int r;
    int g;
    int b;
};

struct SSEForwardTables10
{
    SSEColourTable rCby0crx;
    SSEColourTable gCby0crx;
    SSEColourTable bCby0crx;
    SSEColourTable rXxxy1;
    SSEColourTable gXxxy1;
    SSEColourTable bXxxy1;
};

const SSEForwardTables10 kForward601 = {r_0_1023_To_cby0crx_601_Table, g_0_1023_To_cby0crx_601_Table,
                                        b_0_1023_To_cby0crx_601_Table, r_0_1023_To_xxxy1_601_Table,
                                        g_0_1023_To_xxxy1_601_Table,   b_0_1023_To_xxxy1_601_Table};
const SSEForwardTables10 kForward709 = {r_0_1023_To_cby0crx_709_Table, g_0_1023_To_cby0crx_709_Table,
                                        b_0_1023_To_cby0crx_709_Table, r_0_1023_To_xxxy1_709_Table,
                                        g_0_1023_To_xxxy1_709_Table,   b_0_1023_To_xxxy1_709_Table};

struct SSEInverseTables10
{
    SSEColourTable y;
    SSEColourTable cb;
    SSEColourTable cr;
};

const SSEInverseTables10 kInverse601 = {y_0_1023_To_rgba8_601_Table, cb_0_1023_To_rgba8_601_Table,
                                        cr_0_1023_To_rgba8_601_Table};
const SSEInverseTables10 kInverse709 = {y_0_1023_To_rgba8_709_Table, cb_0_1023_To_rgba8_709_Table,
                                        cr_0_1023_To_rgba8_709_Table};

// Source readers: bytes per pixel and the 10-bit codes of a pixel.
template <int Blue, int Green, int Red> struct SSERead8
{
    static constexpr int kBytes = 4;
    static SSECodes10 Read(const uint8_t* p) { return {4 * p[Red], 4 * p[Green], 4 * p[Blue]}; }
};

template <int Blue, int Green, int Red> struct SSERead16
{
    static constexpr int kBytes = 8;
    static SSECodes10 Read(const uint8_t* p)
    {
        return {SSE_Code16(SSE_Load16(p + 2 * Red), 5), SSE_Code16(SSE_Load16(p + 2 * Green), 5),
                SSE_Code16(SSE_Load16(p + 2 * Blue), 5)};
    }
};

template <int Blue, int Green, int Red> struct SSEReadFloat
{
    static constexpr int kBytes = 16;
    static SSECodes10 Read(const uint8_t* p)
    {
        return {SSE_FloatCode(SSE_LoadFloat(p + 4 * Red), 1023.0f),
                SSE_FloatCode(SSE_LoadFloat(p + 4 * Green), 1023.0f),
                SSE_FloatCode(SSE_LoadFloat(p + 4 * Blue), 1023.0f)};
    }
};

struct SSEReadDpxLE
{
    static constexpr int kBytes = 4;
    static SSECodes10 Read(const uint8_t* p)
    {
        const uint32_t word = SSE_Load32(p);
        return {static_cast<int>(word & 0x3FF), static_cast<int>((word >> 10) & 0x3FF),
                static_cast<int>((word >> 20) & 0x3FF)};
    }
};

// The words hold 10-bit values; a larger word would index past the tables, so it counts as 1023.
struct SSEReadRGB48LE
{
    static constexpr int kBytes = 6;
    static SSECodes10 Read(const uint8_t* p)
    {
        const auto code = [p](int word)
        { return std::min(static_cast<int>(SSE_Load16(p + 2 * word)), 1023); };
        return {code(0), code(1), code(2)};
    }
};

// One pair to (Y1, Cr, Y0, Cb), clamped to the studio range and rounded to the nearest code, ties to even.
void PairCodes(const SSEForwardTables10& t, const SSECodes10& first, const SSECodes10& second,
               int (&lanes)[4])
{
#if defined(__SSE4_1__)
    __m128 sum = _mm_load_ps(t.rCby0crx[first.r]);
    sum = _mm_add_ps(sum, _mm_load_ps(t.gCby0crx[first.g]));
    sum = _mm_add_ps(sum, _mm_load_ps(t.bCby0crx[first.b]));
    sum = _mm_add_ps(sum, _mm_load_ps(t.rXxxy1[second.r]));
    sum = _mm_add_ps(sum, _mm_load_ps(t.gXxxy1[second.g]));
    sum = _mm_add_ps(sum, _mm_load_ps(t.bXxxy1[second.b]));
    sum = _mm_add_ps(sum, _mm_setr_ps(64.0f, 512.0f, 64.0f, 512.0f));
    sum = _mm_min_ps(_mm_max_ps(sum, _mm_set1_ps(64.0f)), _mm_setr_ps(940.0f, 960.0f, 940.0f, 960.0f));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), SSE_RoundToInt(sum));
#else
    static constexpr float kOffset[4] = {64.0f, 512.0f, 64.0f, 512.0f};
    static constexpr float kHigh[4] = {940.0f, 960.0f, 940.0f, 960.0f};
    for (int lane = 0; lane < 4; ++lane)
    {
        const float sum = t.rCby0crx[first.r][lane] + t.gCby0crx[first.g][lane] + t.bCby0crx[first.b][lane] +
                          t.rXxxy1[second.r][lane] + t.gXxxy1[second.g][lane] + t.bXxxy1[second.b][lane] +
                          kOffset[lane];
        lanes[lane] = static_cast<int>(std::nearbyint(std::min(std::max(sum, 64.0f), kHigh[lane])));
    }
#endif
}

uint32_t V210Word(uint32_t first, uint32_t second, uint32_t third)
{
    return first | (second << 10) | (third << 20);
}

void GroupToV210(const SSEForwardTables10& t, const SSECodes10 (&pixels)[kGroupPixels], uint8_t* out)
{
    int p0[4];
    int p1[4];
    int p2[4];
    PairCodes(t, pixels[0], pixels[1], p0);
    PairCodes(t, pixels[2], pixels[3], p1);
    PairCodes(t, pixels[4], pixels[5], p2);
    const auto u = [](int code) { return static_cast<uint32_t>(code); };
    SSE_Store32(out, V210Word(u(p0[3]), u(p0[2]), u(p0[1])));
    SSE_Store32(out + 4, V210Word(u(p0[0]), u(p1[3]), u(p1[2])));
    SSE_Store32(out + 8, V210Word(u(p1[1]), u(p1[0]), u(p2[3])));
    SSE_Store32(out + 12, V210Word(u(p2[2]), u(p2[1]), u(p2[0])));
}

template <typename Reader>
void RgbToV210(void* dst, const void* src, int32_t count, const SSEForwardTables10& t)
{
    SSE_EnsureColourTables();
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    const int32_t groups = count > 0 ? count / kGroupPixels : 0;
    SSECodes10 pixels[kGroupPixels];
    for (int32_t group = 0; group < groups; ++group)
    {
        for (int pixel = 0; pixel < kGroupPixels; ++pixel)
        {
            pixels[pixel] = Reader::Read(in + Reader::kBytes * pixel);
        }
        GroupToV210(t, pixels, out);
        in += Reader::kBytes * kGroupPixels;
        out += kGroupBytes;
    }
    // The last pixels of the row go through a group whose missing pixels are black codes, and only the
    // words that carry the row's own pixels are written.
    const int rest = count > 0 ? count % kGroupPixels : 0;
    if (rest == 0)
    {
        return;
    }
    for (int pixel = 0; pixel < kGroupPixels; ++pixel)
    {
        pixels[pixel] = pixel < rest ? Reader::Read(in + Reader::kBytes * pixel) : SSECodes10{0, 0, 0};
    }
    uint8_t scratch[kGroupBytes];
    GroupToV210(t, pixels, scratch);
    std::memcpy(out, scratch, static_cast<size_t>(kPartialGroupBytes[rest]));
}

// Where the three components of a 4:2:2 word sit, and the word's byte order.
enum class SSEWordLayout
{
    V210,
    DpxLE,
    DpxBE,
};

template <SSEWordLayout layout> [[gnu::always_inline]] inline void WordComponents(uint32_t word, int* c)
{
    if constexpr (layout == SSEWordLayout::V210)
    {
        c[0] = static_cast<int>(word & 0x3FF);
        c[1] = static_cast<int>((word >> 10) & 0x3FF);
        c[2] = static_cast<int>((word >> 20) & 0x3FF);
        return;
    }
    if constexpr (layout == SSEWordLayout::DpxBE)
    {
        word = SSE_Swap32(word);
    }
    c[0] = static_cast<int>(word >> 22);
    c[1] = static_cast<int>((word >> 12) & 0x3FF);
    c[2] = static_cast<int>((word >> 2) & 0x3FF);
}

// Component indexes in a group: Cb0 Y0 Cr0 Y1 Cb1 Y2 Cr1 Y3 Cb2 Y4 Cr2 Y5.
struct SSEGroup422
{
    int c[12];
    int nextCb;
    int nextCr;
};

// Reads the row's groups one by one, the last one through a zeroed scratch group so that no byte beyond the
// row is read, and hands each to sink(group index, components, pixels of the group in the row).
template <SSEWordLayout layout, typename Sink>
void ForEachGroup(const uint8_t* in, int32_t count, Sink&& sink)
{
    if (count <= 0)
    {
        return;
    }
    const int32_t whole = count / kGroupPixels;
    const int rest = count % kGroupPixels;
    uint8_t last[kGroupBytes] = {};
    if (rest > 0)
    {
        std::memcpy(last, in + static_cast<intptr_t>(whole) * kGroupBytes,
                    static_cast<size_t>(kPartialGroupBytes[rest]));
    }
    const auto read = [](const uint8_t* words, SSEGroup422& g)
    {
        for (int word = 0; word < 4; ++word)
        {
            WordComponents<layout>(SSE_Load32(words + 4 * word), g.c + 3 * word);
        }
    };
    SSEGroup422 g;
    for (int32_t group = 0; group < whole; ++group)
    {
        const uint8_t* words = in + static_cast<intptr_t>(group) * kGroupBytes;
        read(words, g);
        if (group + 1 < whole || rest > 0)
        {
            // The next group's first word, from the row or from the copy of the row's partial last group.
            int next[3];
            WordComponents<layout>(SSE_Load32(group + 1 < whole ? words + kGroupBytes : last), next);
            g.nextCb = next[0];
            g.nextCr = next[2];
        }
        else
        {
            g.nextCb = g.c[0];
            g.nextCr = g.c[2];
        }
        sink(group, g, kGroupPixels);
    }
    if (rest == 0)
    {
        return;
    }
    read(last, g);
    // The chroma of pairs that are not whole in the row is not (all) the row's: the row's last pixels keep
    // the chroma of its last whole pair, as the last pixel of a row of whole groups keeps its own.
    const int pairs = rest / 2;
    if (pairs <= 1)
    {
        g.c[4] = g.c[0];
        g.c[6] = g.c[2];
    }
    if (pairs <= 2)
    {
        g.c[8] = g.c[4];
        g.c[10] = g.c[6];
    }
    g.nextCb = g.c[0];
    g.nextCr = g.c[2];
    sink(whole, g, rest);
}

// Byte orders of the 8-bit outputs, as shuffles of the four 32-bit lanes (0 alpha, 1 blue, 2 green, 3 red)
// that a converted pixel has: `lane` per output byte, and the same as a byte shuffle of four packed pixels.
struct SSEOutputOrder
{
    int lane[4];
    char shuffle[16];
    // All ones in the alpha byte of each of four pixels.
    char alpha[16];
};

constexpr SSEOutputOrder MakeOrder(int b0, int b1, int b2, int b3)
{
    SSEOutputOrder order{{b0, b1, b2, b3}, {}, {}};
    for (int pixel = 0; pixel < 4; ++pixel)
    {
        for (int byte = 0; byte < 4; ++byte)
        {
            order.shuffle[4 * pixel + byte] = static_cast<char>(4 * pixel + order.lane[byte]);
            order.alpha[4 * pixel + byte] = static_cast<char>(order.lane[byte] == 0 ? -1 : 0);
        }
    }
    return order;
}

constexpr SSEOutputOrder kToBGRA8 = MakeOrder(1, 2, 3, 0);
constexpr SSEOutputOrder kToRGBA8 = MakeOrder(3, 2, 1, 0);
constexpr SSEOutputOrder kToARGB8 = MakeOrder(0, 3, 2, 1);

// One pixel: y[Y] + cb[Cb] + cr[Cr], colours clamped to 0-255, alpha 255, truncated.
#if defined(__SSE4_1__)
// Without the clamps: the packs that follow saturate the truncated colours to 0-255, which gives the same
// bytes for the range the tables can sum to, and the alpha byte is set after packing.
[[gnu::always_inline]] inline __m128i PixelLanes(const SSEInverseTables10& t, int y, int cb, int cr)
{
    __m128 sum = _mm_load_ps(t.y[y]);
    sum = _mm_add_ps(sum, _mm_load_ps(t.cb[cb]));
    sum = _mm_add_ps(sum, _mm_load_ps(t.cr[cr]));
    return _mm_cvttps_epi32(sum);
}
#else
void PixelBytes(const SSEInverseTables10& t, int y, int cb, int cr, const SSEOutputOrder& order, uint8_t* out)
{
    int lanes[4];
    lanes[0] = 255;
    for (int lane = 1; lane < 4; ++lane)
    {
        const float sum = t.y[y][lane] + t.cb[cb][lane] + t.cr[cr][lane];
        lanes[lane] = static_cast<int>(std::min(std::max(sum, 0.0f), 255.0f));
    }
    for (int byte = 0; byte < 4; ++byte)
    {
        out[byte] = static_cast<uint8_t>(lanes[order.lane[byte]]);
    }
}
#endif

// Up to six pixels from their Y, Cb and Cr codes, stored one after another; `pixels` of them are written.
[[gnu::always_inline]] inline void PixelsToRgb(const SSEInverseTables10& t, const int* y, const int* cb,
                                               const int* cr, int pixels, const SSEOutputOrder& order,
                                               uint8_t* out)
{
#if defined(__SSE4_1__)
    __m128i lanes[kGroupPixels];
    for (int pixel = 0; pixel < kGroupPixels; ++pixel)
    {
        lanes[pixel] = pixel < pixels ? PixelLanes(t, y[pixel], cb[pixel], cr[pixel]) : _mm_setzero_si128();
    }
    const __m128i bytes0 =
        _mm_packus_epi16(_mm_packs_epi32(lanes[0], lanes[1]), _mm_packs_epi32(lanes[2], lanes[3]));
    const __m128i bytes1 = _mm_packus_epi16(_mm_packs_epi32(lanes[4], lanes[5]), _mm_setzero_si128());
    const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(order.shuffle));
    const __m128i alpha = _mm_loadu_si128(reinterpret_cast<const __m128i*>(order.alpha));
    const __m128i pixels0 = _mm_or_si128(_mm_shuffle_epi8(bytes0, shuffle), alpha);
    const __m128i pixels1 = _mm_or_si128(_mm_shuffle_epi8(bytes1, shuffle), alpha);
    if (pixels == kGroupPixels)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels0);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), pixels1);
        return;
    }
    uint8_t scratch[32];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(scratch), pixels0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(scratch + 16), pixels1);
    std::memcpy(out, scratch, static_cast<size_t>(4 * pixels));
#else
    for (int pixel = 0; pixel < pixels; ++pixel)
    {
        PixelBytes(t, y[pixel], cb[pixel], cr[pixel], order, out + 4 * pixel);
    }
#endif
}

// The pixels of a group with their chroma: even pixels co-sited, odd ones the average of their neighbours.
[[gnu::always_inline]] inline void GroupToRgb(const SSEInverseTables10& t, const SSEGroup422& g,
                                              const SSEOutputOrder& order, int pixels, uint8_t* out)
{
    const int* c = g.c;
    const int y[kGroupPixels] = {c[1], c[3], c[5], c[7], c[9], c[11]};
    // Codes are 0-1023, so the integer averages are plain shifts.
    const int cb[kGroupPixels] = {c[0], (c[0] + c[4]) >> 1,    c[4], (c[4] + c[8]) >> 1,
                                  c[8], (c[8] + g.nextCb) >> 1};
    const int cr[kGroupPixels] = {c[2],  (c[2] + c[6]) >> 1,     c[6], (c[6] + c[10]) >> 1,
                                  c[10], (c[10] + g.nextCr) >> 1};
    PixelsToRgb(t, y, cb, cr, pixels, order, out);
}

template <SSEWordLayout layout>
void V422ToRgb(void* dst, const void* src, int32_t count, const SSEInverseTables10& t,
               const SSEOutputOrder& order)
{
    SSE_EnsureColourTables();
    uint8_t* out = static_cast<uint8_t*>(dst);
    // Copies of the table pointers stay in registers; the byte stores of the output could alias the
    // caller's.
    const SSEInverseTables10 tables = t;
    ForEachGroup<layout>(
        static_cast<const uint8_t*>(src), count,
        [&tables, &order, out](int32_t group, const SSEGroup422& g, int pixels)
        { GroupToRgb(tables, g, order, pixels, out + static_cast<intptr_t>(group) * kGroupPixels * 4); });
}

// Pixels 0, 2 and 4 of every group with their co-sited chroma: one output pixel per source pair.
template <SSEWordLayout layout> void V422ToBGRA8HalfRes(void* dst, const void* src, int32_t count)
{
    SSE_EnsureColourTables();
    uint8_t* out = static_cast<uint8_t*>(dst);
    ForEachGroup<layout>(static_cast<const uint8_t*>(src), count,
                         [&](int32_t group, const SSEGroup422& g, int pixels)
                         {
                             const int* c = g.c;
                             const int y[3] = {c[1], c[5], c[9]};
                             const int cb[3] = {c[0], c[4], c[8]};
                             const int cr[3] = {c[2], c[6], c[10]};
                             PixelsToRgb(kInverse709, y, cb, cr, (pixels + 1) / 2, kToBGRA8,
                                         out + static_cast<intptr_t>(group) * 3 * 4);
                         });
}

void V210ToDpx(void* dst, const void* src, int32_t count, bool bigEndian)
{
    SSE_EnsureColourTables();
    uint8_t* out = static_cast<uint8_t*>(dst);
    ForEachGroup<SSEWordLayout::V210>(
        static_cast<const uint8_t*>(src), count,
        [&](int32_t group, const SSEGroup422& g, int pixels)
        {
            uint8_t bgra[kGroupPixels * 4];
            GroupToRgb(kInverse709, g, kToBGRA8, pixels, bgra);
            uint8_t* words = out + static_cast<intptr_t>(group) * kGroupPixels * 4;
            for (int pixel = 0; pixel < pixels; ++pixel)
            {
                const uint8_t* p = bgra + 4 * pixel;
                const uint32_t word = SSE_DpxWordFrom8(p[2], p[1], p[0]);
                SSE_Store32(words + 4 * pixel, bigEndian ? SSE_Swap32(word) : word);
            }
        });
}

uint32_t WidenedWord(const uint8_t* codes)
{
    return V210Word(static_cast<uint32_t>(codes[0]) << 2, static_cast<uint32_t>(codes[1]) << 2,
                    static_cast<uint32_t>(codes[2]) << 2);
}

typedef SSERead8<0, 1, 2> SSEReadBGRA8;
typedef SSERead8<2, 1, 0> SSEReadRGBA8;
typedef SSERead8<3, 2, 1> SSEReadARGB8;
typedef SSERead16<0, 1, 2> SSEReadB64A;
typedef SSERead16<3, 2, 1> SSEReadA64B;
typedef SSEReadFloat<0, 1, 2> SSEReadBGRF;
typedef SSEReadFloat<3, 2, 1> SSEReadFRGB;

} // namespace

void SSE_BGRA8_To_v210_601(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadBGRA8>(dst, src, count, kForward601);
}

void SSE_BGRA8_To_v210_709(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadBGRA8>(dst, src, count, kForward709);
}

void SSE_RGBA8_To_v210_601(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadRGBA8>(dst, src, count, kForward601);
}

void SSE_RGBA8_To_v210_709(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadRGBA8>(dst, src, count, kForward709);
}

void SSE_ARGB8_To_v210_601(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadARGB8>(dst, src, count, kForward601);
}

void SSE_ARGB8_To_v210_709(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadARGB8>(dst, src, count, kForward709);
}

void SSE_B64A_To_v210_601(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadB64A>(dst, src, count, kForward601);
}

void SSE_B64A_To_v210_709(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadB64A>(dst, src, count, kForward709);
}

void SSE_A64B_To_v210_601(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadA64B>(dst, src, count, kForward601);
}

void SSE_A64B_To_v210_709(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadA64B>(dst, src, count, kForward709);
}

void SSE_BGRF_To_v210_601(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadBGRF>(dst, src, count, kForward601);
}

void SSE_BGRF_To_v210_709(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadBGRF>(dst, src, count, kForward709);
}

void SSE_FRGB_To_v210_601(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadFRGB>(dst, src, count, kForward601);
}

void SSE_FRGB_To_v210_709(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadFRGB>(dst, src, count, kForward709);
}

void SSE_DPX_LE_To_v210_709(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadDpxLE>(dst, src, count, kForward709);
}

void SSE_RGB48_LE_To_v210_709(void* dst, const void* src, int32_t count)
{
    RgbToV210<SSEReadRGB48LE>(dst, src, count, kForward709);
}

void SSE_CbYCrY8_To_v210(void* dst, const void* src, int32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    const int32_t groups = count > 0 ? count / kGroupPixels : 0;
    for (int32_t group = 0; group < groups; ++group)
    {
        for (int word = 0; word < 4; ++word)
        {
            SSE_Store32(out + 4 * word, WidenedWord(in + 3 * word));
        }
        in += 12;
        out += kGroupBytes;
    }
    // The row holds whole pairs of four bytes: a last group of 2 or 3 pixels has four of the six bytes that
    // its first two words carry, one of 4 or 5 pixels eight of the nine that its first three words carry
    // (Cr1 and Y3 are in the third word); the missing fields stay 0.
    const int rest = count > 0 ? count % kGroupPixels : 0;
    if (rest < 2)
    {
        return;
    }
    const int words = rest < 4 ? 2 : 3;
    uint8_t codes[9] = {};
    std::memcpy(codes, in, static_cast<size_t>(4 * (rest / 2)));
    for (int word = 0; word < words; ++word)
    {
        SSE_Store32(out + 4 * word, WidenedWord(codes + 3 * word));
    }
}

void SSE_v210_601_To_RGBA8(void* dst, const void* src, int32_t count)
{
    V422ToRgb<SSEWordLayout::V210>(dst, src, count, kInverse601, kToRGBA8);
}

void SSE_v210_601_To_BGRA8(void* dst, const void* src, int32_t count)
{
    V422ToRgb<SSEWordLayout::V210>(dst, src, count, kInverse601, kToBGRA8);
}

void SSE_v210_601_To_ARGB8(void* dst, const void* src, int32_t count)
{
    V422ToRgb<SSEWordLayout::V210>(dst, src, count, kInverse601, kToARGB8);
}

void SSE_v210_709_To_RGBA8(void* dst, const void* src, int32_t count)
{
    V422ToRgb<SSEWordLayout::V210>(dst, src, count, kInverse709, kToRGBA8);
}

void SSE_v210_709_To_BGRA8(void* dst, const void* src, int32_t count)
{
    V422ToRgb<SSEWordLayout::V210>(dst, src, count, kInverse709, kToBGRA8);
}

void SSE_v210_709_To_ARGB8(void* dst, const void* src, int32_t count)
{
    V422ToRgb<SSEWordLayout::V210>(dst, src, count, kInverse709, kToARGB8);
}

void SSE_DPX_LE_CbYCrY10_709_To_BGRA8(void* dst, const void* src, int32_t count)
{
    V422ToRgb<SSEWordLayout::DpxLE>(dst, src, count, kInverse709, kToBGRA8);
}

void SSE_DPX_BE_CbYCrY10_709_To_BGRA8(void* dst, const void* src, int32_t count)
{
    V422ToRgb<SSEWordLayout::DpxBE>(dst, src, count, kInverse709, kToBGRA8);
}

void SSE_DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count)
{
    V422ToBGRA8HalfRes<SSEWordLayout::DpxLE>(dst, src, count);
}

void SSE_DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count)
{
    V422ToBGRA8HalfRes<SSEWordLayout::DpxBE>(dst, src, count);
}

void SSE_v210_709_To_DPX_LE(void* dst, const void* src, int32_t count)
{
    V210ToDpx(dst, src, count, false);
}

void SSE_v210_709_To_DPX_BE(void* dst, const void* src, int32_t count)
{
    V210ToDpx(dst, src, count, true);
}
