#pragma once

#include <cstdint>

// Row routines between the library's RGB packings and 8-bit 4:2:2 YCbCr (CbYCrY8: Cb, Y0, Cr, Y1 per pair of
// pixels). They read the colour tables and build them on first use. Counts are pixels; an
// odd last pixel is ignored. Source and destination rows need no alignment.

// RGB to CbYCrY8: one 4-byte group per source pair, chroma from the first pixel of the pair.
void SSE_BGRA8_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void SSE_BGRA8_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void SSE_RGBA8_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void SSE_RGBA8_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void SSE_ARGB8_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void SSE_ARGB8_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void SSE_B64A_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void SSE_B64A_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void SSE_A64B_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void SSE_A64B_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void SSE_BGRF_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void SSE_BGRF_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void SSE_FRGB_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void SSE_FRGB_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
// DPX words here hold one pixel each: red in bits 0-9, green 10-19, blue 20-29.
void SSE_DPX_LE_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void SSE_DPX_LE_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void SSE_DPX_BE_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void SSE_DPX_BE_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void SSE_RGB48_LE_To_CbYCrY8601(void* dst, const void* src, int32_t count);
void SSE_RGB48_LE_To_CbYCrY8709(void* dst, const void* src, int32_t count);

// CbYCrY8 (BT.601) to 8-bit RGB. The second pixel of a pair takes the average of its own and the next pair's
// chroma. RGBA8 is written with alpha 0, BGRA8 with alpha 255.
void SSE_CbYCrY8_601_To_RGBA8(void* dst, const void* src, int32_t count);
void SSE_CbYCrY8_601_To_BGRA8(void* dst, const void* src, int32_t count);
