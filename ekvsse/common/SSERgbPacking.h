#pragma once

#include <cstdint>

// Row routines between the library's RGB packings without a change of colour space, and two scalers of
// 4-byte pixels. Packings in memory order: BGRA8, ARGB8 and RGBA8 (bytes); B64A (blue, green, red, alpha) and
// A64B (alpha, red, green, blue) as little-endian 16-bit words carrying 0-32767, larger words clamped; BGRF
// and FRGB as 32-bit floats carrying 0.0-1.0; RGB48_LE as red, green, blue little-endian 16-bit words.
// Counts are pixels; every pixel of the row is converted. Rows need no alignment.

// 8-bit byte-order changes.
void SSE_BGRA8_To_ARGB8(void* dst, const void* src, int32_t count);
void SSE_BGRA8_To_RGBA8(void* dst, const void* src, int32_t count);
void SSE_ARGB8_To_BGRA8(void* dst, const void* src, int32_t count);
void SSE_ARGB8_To_RGBA8(void* dst, const void* src, int32_t count);
void SSE_RGBA8_To_BGRA8(void* dst, const void* src, int32_t count);
void SSE_RGBA8_To_ARGB8(void* dst, const void* src, int32_t count);

// 16-bit to 8-bit: each channel min(word, 32640) / 128, written in the byte order the name gives.
void SSE_B64A_To_ARGB8(void* dst, const void* src, int32_t count);
void SSE_B64A_To_RGBA8(void* dst, const void* src, int32_t count);
void SSE_B64A_To_BGRA8(void* dst, const void* src, int32_t count);
void SSE_A64B_To_ARGB8(void* dst, const void* src, int32_t count);
void SSE_A64B_To_RGBA8(void* dst, const void* src, int32_t count);
void SSE_A64B_To_BGRA8(void* dst, const void* src, int32_t count);

// Float to 8-bit: each channel truncate(min(max(value x 255, 0), 255)); NaN gives 0.
void SSE_BGRF_To_ARGB8(void* dst, const void* src, int32_t count);
void SSE_BGRF_To_RGBA8(void* dst, const void* src, int32_t count);
void SSE_BGRF_To_BGRA8(void* dst, const void* src, int32_t count);
void SSE_FRGB_To_ARGB8(void* dst, const void* src, int32_t count);
void SSE_FRGB_To_RGBA8(void* dst, const void* src, int32_t count);
void SSE_FRGB_To_BGRA8(void* dst, const void* src, int32_t count);

// RGB48_LE to BGRA8: the high byte of each word, alpha 255.
void SSE_RGB48_LE_To_BGRA8(void* dst, const void* src, int32_t count);

// Scaling row routines for SSE_Frame_Scale; `srcStride` is the source frame's row stride in bytes.
// Nearest source pixel of any 4-byte packing.
void SSE_Scale_4444_to_4444_NearestPixel(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight,
                                         const void* src, int32_t srcStride, int32_t srcWidth,
                                         int32_t srcHeight);
// Bilinear, every channel of an 8-bit four-channel packing (alpha included); the last column and row are
// repeated instead of read past.
void SSE_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight,
                                     const void* src, int32_t srcStride, int32_t srcWidth, int32_t srcHeight);
