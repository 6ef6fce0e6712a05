#pragma once

#include <cstdint>

// Row routines for 10-bit 4:2:2 YCbCr. v210: six pixels in four little-endian words, three 10-bit
// components a word in bits 0-9, 10-19 and 20-29, in the sequence Cb0 Y0 Cr0 | Y1 Cb1 Y2 | Cr1 Y3 Cb2 |
// Y4 Cr2 Y5. DPX CbYCrY10: the same sequence with the components in bits 22-31, 12-21 and 2-11, stored
// little-endian (DPX_LE) or big-endian (DPX_BE). Studio range, chroma 512. A row of n pixels takes 16 bytes
// for each whole group of six and 4, 8, 8, 12 or 12 bytes for a last group of 1 to 5 pixels; the routines
// read and write no byte beyond that, and convert every pixel of the row. Rows need no alignment.

// RGB to v210, the chroma of each pair from its first pixel. Source codes: 8-bit x 4, 16-bit
// min(word, 32767) / 32, float truncate(min(max(value x 1023, 0), 1023)), RGB48_LE words as 10-bit codes
// (larger words count as 1023), DPX_LE words with red in bits 0-9, green 10-19, blue 20-29.
void SSE_BGRA8_To_v210_601(void* dst, const void* src, int32_t count);
void SSE_BGRA8_To_v210_709(void* dst, const void* src, int32_t count);
void SSE_RGBA8_To_v210_601(void* dst, const void* src, int32_t count);
void SSE_RGBA8_To_v210_709(void* dst, const void* src, int32_t count);
void SSE_ARGB8_To_v210_601(void* dst, const void* src, int32_t count);
void SSE_ARGB8_To_v210_709(void* dst, const void* src, int32_t count);
void SSE_B64A_To_v210_601(void* dst, const void* src, int32_t count);
void SSE_B64A_To_v210_709(void* dst, const void* src, int32_t count);
void SSE_A64B_To_v210_601(void* dst, const void* src, int32_t count);
void SSE_A64B_To_v210_709(void* dst, const void* src, int32_t count);
void SSE_BGRF_To_v210_601(void* dst, const void* src, int32_t count);
void SSE_BGRF_To_v210_709(void* dst, const void* src, int32_t count);
void SSE_FRGB_To_v210_601(void* dst, const void* src, int32_t count);
void SSE_FRGB_To_v210_709(void* dst, const void* src, int32_t count);
void SSE_DPX_LE_To_v210_709(void* dst, const void* src, int32_t count);
void SSE_RGB48_LE_To_v210_709(void* dst, const void* src, int32_t count);

// 8-bit 4:2:2 (Cb, Y0, Cr, Y1 per pair) to v210, each code x 4. A last group of 2 to 5 pixels writes its
// first two words (fields the row does not supply are 0); a last single pixel writes nothing.
void SSE_CbYCrY8_To_v210(void* dst, const void* src, int32_t count);

// 10-bit 4:2:2 to 8-bit RGB, alpha 255. Odd pixels take the average chroma of their neighbours (the last
// pixel of the row its own pair's); results are truncated.
void SSE_v210_601_To_RGBA8(void* dst, const void* src, int32_t count);
void SSE_v210_601_To_BGRA8(void* dst, const void* src, int32_t count);
void SSE_v210_601_To_ARGB8(void* dst, const void* src, int32_t count);
void SSE_v210_709_To_RGBA8(void* dst, const void* src, int32_t count);
void SSE_v210_709_To_BGRA8(void* dst, const void* src, int32_t count);
void SSE_v210_709_To_ARGB8(void* dst, const void* src, int32_t count);
void SSE_DPX_LE_CbYCrY10_709_To_BGRA8(void* dst, const void* src, int32_t count);
void SSE_DPX_BE_CbYCrY10_709_To_BGRA8(void* dst, const void* src, int32_t count);
// Half width: pixels 0, 2 and 4 of every group with their own chroma, (count + 1) / 2 pixels.
void SSE_DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count);
void SSE_DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count);

// v210 (BT.709) to 10-bit RGB DPX words, one per pixel: through 8-bit RGB, then packed as the RGB DPX
// writers pack 8-bit codes.
void SSE_v210_709_To_DPX_LE(void* dst, const void* src, int32_t count);
void SSE_v210_709_To_DPX_BE(void* dst, const void* src, int32_t count);
