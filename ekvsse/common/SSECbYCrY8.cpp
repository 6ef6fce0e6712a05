#include "ekvsse/common/SSECbYCrY8.h"

#include "ekvsse/common/SSEColourTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

typedef const float (*SSEColourTable)[4];

// The six forward tables of one standard at 8-bit input.
struct SSEForwardTables
{
    SSEColourTable rCby0crx;
    SSEColourTable gCby0crx;
    SSEColourTable bCby0crx;
    SSEColourTable rXxxy1;
    SSEColourTable gXxxy1;
    SSEColourTable bXxxy1;
};

const SSEForwardTables kForward601 = {r_0_255_To_cby0crx_601_Table, g_0_255_To_cby0crx_601_Table,
                                      b_0_255_To_cby0crx_601_Table, r_0_255_To_xxxy1_601_Table,
                                      g_0_255_To_xxxy1_601_Table,   b_0_255_To_xxxy1_601_Table};
const SSEForwardTables kForward709 = {r_0_255_To_cby0crx_709_Table, g_0_255_To_cby0crx_709_Table,
                                      b_0_255_To_cby0crx_709_Table, r_0_255_To_xxxy1_709_Table,
                                      g_0_255_To_xxxy1_709_Table,   b_0_255_To_xxxy1_709_Table};

// An 8-bit code per component, as each source packing yields it.
struct SSERgbCodes
{
    int r;
    int g;
    int b;
};

int Word16LE(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

uint32_t Word32LE(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Word32BE(const uint8_t* p)
{
    return static_cast<uint32_t>(p[3]) | (static_cast<uint32_t>(p[2]) << 8) |
           (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[0]) << 24);
}

// 16-bit samples run 0 to 32767 on a full scale of 32768; larger words are clamped first.
int Code16(int word)
{
    return std::min(word, 32767) / 128;
}

// Float samples run 0.0 to 1.0. A NaN sample counts as 0 so that the integer conversion stays defined.
int CodeFloat(const uint8_t* p)
{
    float value = 0.0f;
    std::memcpy(&value, p, sizeof(value));
    float scaled = value * 255.0f;
    if (!(scaled > 0.0f))
    {
        scaled = 0.0f;
    }
    return static_cast<int>(std::min(scaled, 255.0f));
}

SSERgbCodes FromDpxWord(uint32_t word)
{
    return {static_cast<int>((word >> 2) & 0xFF), static_cast<int>((word >> 12) & 0xFF),
            static_cast<int>((word >> 22) & 0xFF)};
}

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

struct SSEReadB64A
{
    static constexpr int kBytes = 8;
    static SSERgbCodes Read(const uint8_t* p)
    {
        return {Code16(Word16LE(p + 4)), Code16(Word16LE(p + 2)), Code16(Word16LE(p))};
    }
};

struct SSEReadA64B
{
    static constexpr int kBytes = 8;
    static SSERgbCodes Read(const uint8_t* p)
    {
        return {Code16(Word16LE(p + 2)), Code16(Word16LE(p + 4)), Code16(Word16LE(p + 6))};
    }
};

struct SSEReadBGRF
{
    static constexpr int kBytes = 16;
    static SSERgbCodes Read(const uint8_t* p) { return {CodeFloat(p + 8), CodeFloat(p + 4), CodeFloat(p)}; }
};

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
    static SSERgbCodes Read(const uint8_t* p) { return FromDpxWord(Word32LE(p)); }
};

struct SSEReadDpxBE
{
    static constexpr int kBytes = 4;
    static SSERgbCodes Read(const uint8_t* p) { return FromDpxWord(Word32BE(p)); }
};

struct SSEReadRGB48LE
{
    static constexpr int kBytes = 6;
    static SSERgbCodes Read(const uint8_t* p) { return {p[1], p[3], p[5]}; }
};

uint8_t RoundClamped(float value, float low, float high)
{
    return static_cast<uint8_t>(std::nearbyint(std::clamp(value, low, high)));
}

// Lanes of a summed pair: 0 Y1, 1 Cr, 2 Y0, 3 Cb. Studio-range offsets are added after the lookups.
template <typename Reader>
void RgbToCbYCrY8(void* dst, const void* src, int32_t count, const SSEForwardTables& t)
{
    static constexpr float kOffset[4] = {16.0f, 128.0f, 16.0f, 128.0f};
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    const int32_t pairs = count / 2;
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
        out[0] = RoundClamped(sum[3], 16.0f, 240.0f);
        out[1] = RoundClamped(sum[2], 16.0f, 235.0f);
        out[2] = RoundClamped(sum[1], 16.0f, 240.0f);
        out[3] = RoundClamped(sum[0], 16.0f, 235.0f);
        in += 2 * Reader::kBytes;
        out += 4;
    }
}

// Writes one RGB pixel from Y, Cb and Cr codes; inverse table lanes are 3 red, 2 green, 1 blue.
void StorePixel(uint8_t* out, int y, int cb, int cr, bool bgra)
{
    float rgb[4];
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

void CbYCrY8ToRgb(void* dst, const void* src, int32_t count, bool bgra)
{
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
        StorePixel(out + 4, group[3], (cb + next[0]) / 2, (cr + next[2]) / 2, bgra);
        out += 8;
    }
}

} // namespace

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

void SSE_CbYCrY8_601_To_RGBA8(void* dst, const void* src, int32_t count)
{
    CbYCrY8ToRgb(dst, src, count, false);
}

void SSE_CbYCrY8_601_To_BGRA8(void* dst, const void* src, int32_t count)
{
    CbYCrY8ToRgb(dst, src, count, true);
}
