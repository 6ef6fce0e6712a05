#pragma once

#include <cstdint>

// Row routines between the library's RGB packings and 10-bit RGB DPX words: one pixel per 32-bit word, red
// in bits 22-31, green 12-21, blue 2-11, bits 0-1 zero. DPX_LE words are stored little-endian, DPX_BE words
// big-endian as DPX files store them. 8-bit components fill the top 8 bits of their field (code x 4), 16-bit
// ones give bits 5-14 of the word clamped to 32767, floats truncate(min(max(value x 1023, 0), 1023)).
// Every pixel of the row is converted; rows need no alignment.

void SSE_BGRA8_To_DPX_LE(void* dst, const void* src, int32_t count);
void SSE_BGRA8_To_DPX_BE(void* dst, const void* src, int32_t count);
void SSE_ARGB8_To_DPX_LE(void* dst, const void* src, int32_t count);
void SSE_ARGB8_To_DPX_BE(void* dst, const void* src, int32_t count);
void SSE_RGBA8_To_DPX_LE(void* dst, const void* src, int32_t count);
void SSE_RGBA8_To_DPX_BE(void* dst, const void* src, int32_t count);
void SSE_B64A_To_DPX_LE(void* dst, const void* src, int32_t count);
void SSE_B64A_To_DPX_BE(void* dst, const void* src, int32_t count);
void SSE_A64B_To_DPX_LE(void* dst, const void* src, int32_t count);
void SSE_A64B_To_DPX_BE(void* dst, const void* src, int32_t count);
void SSE_BGRF_To_DPX_LE(void* dst, const void* src, int32_t count);
void SSE_BGRF_To_DPX_BE(void* dst, const void* src, int32_t count);
void SSE_FRGB_To_DPX_LE(void* dst, const void* src, int32_t count);
void SSE_FRGB_To_DPX_BE(void* dst, const void* src, int32_t count);

// DPX words to BGRA8 (the top 8 bits of each field, alpha 255), one pixel per word.
void SSE_DPX_BGRA8_LE(void* dst, const void* src, int32_t count);
void SSE_DPX_BGRA8_BE(void* dst, const void* src, int32_t count);
// Half width: words 0, 2, 4 and 6 of every 8, so 4 x (count / 8) pixels; the last count mod 8 words are not
// read.
void SSE_DPX_LE_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count);
void SSE_DPX_BE_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count);

// One DPX word from 8-bit codes, as the writers above form it (host order).
uint32_t SSE_DpxWordFrom8(uint32_t red, uint32_t green, uint32_t blue);
