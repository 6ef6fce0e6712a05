#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

// Small load, store and code helpers that every row routine family of the library shares. Rows are byte
// rows with no alignment promise, so words go through memcpy; the library runs on little-endian hosts only.

static_assert(std::endian::native == std::endian::little, "the library's words are read in host order");

inline uint16_t SSE_Load16(const uint8_t* p)
{
    uint16_t word;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

inline uint32_t SSE_Load32(const uint8_t* p)
{
    uint32_t word;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

inline float SSE_LoadFloat(const uint8_t* p)
{
    float value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

inline void SSE_Store32(uint8_t* p, uint32_t word)
{
    std::memcpy(p, &word, sizeof(word));
}

inline uint32_t SSE_Swap32(uint32_t word)
{
    return __builtin_bswap32(word);
}

// A word stored big-endian (as DPX files store theirs) read in host order.
inline uint32_t SSE_Load32BE(const uint8_t* p)
{
    return SSE_Swap32(SSE_Load32(p));
}

// truncate(min(max(value x scale, 0), scale)); NaN counts as 0 so that the conversion stays defined. The
// vector paths get the same results from max(value x scale, 0) followed by min(., scale).
inline int SSE_FloatCode(float value, float scale)
{
    float scaled = value * scale;
    if (!(scaled > 0.0f))
    {
        scaled = 0.0f;
    }
    return static_cast<int>(std::min(scaled, scale));
}

// 16-bit samples carry 0 to 32767 on a full scale of 32768; larger words are clamped to 32767 first.
inline int SSE_Code16(int word, int shift)
{
    return std::min(word, 32767) >> shift;
}

#if defined(__SSE4_1__)
// Four floats to four int32 lanes, nearest with ties to even (the default rounding mode), as
// std::nearbyint rounds on the scalar paths.
inline __m128i SSE_RoundToInt(__m128 value)
{
    return _mm_cvtps_epi32(value);
}
#endif
