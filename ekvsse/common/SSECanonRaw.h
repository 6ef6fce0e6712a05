#pragma once

#include <cstdint>

// Canon RAW as the recorder delivers it: 10-bit Bayer samples, three to a little-endian 32-bit word (first
// sample at bits 2-11, second at 12-21, third at 22-31; bits 0-1 carry nothing), 2178 sensor lines of 3860
// or 4116 samples. In the packed form all samples follow one another line after line; in the word-aligned
// form every line starts in a new word. Both are handled in units of three lines.

// Row routine: turns one word-aligned unit (3 x ceil(width / 3) words) into one packed unit (width words).
// At width 4116 the two forms are identical and the unit is moved with aligned 16-byte moves, so both
// units must then be 16-byte aligned.
void SSE_CanonAligned_to_CanonRaw(void* dst, const void* src, int32_t width);

// Scaling row routines that fill destination row `row` of a 32-bit BGRA preview (blue, green, red, 255)
// from the picture area of a packed frame (lines 10 to 2169, columns 12 on, 3840 or 4096 columns wide).
// Frames other than 3860 or 4116 by 2178 leave the row untouched; `extra` is not read.

// Nearest source quad, with the colour of each pixel taken by the Bayer phase of its line and column.
void SSE_Scale_CannonRaw_to_BGRA8_NearestPixel(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight,
                                               const void* src, int32_t extra, int32_t srcWidth,
                                               int32_t srcHeight);
// The same output, each pixel stored as one 32-bit word with alpha in the top byte.
void SSE_Scale_CannonRaw_to_BGRA8_NearestPixel2(void* dstRow, int32_t row, int32_t dstWidth,
                                                int32_t dstHeight, const void* src, int32_t extra,
                                                int32_t srcWidth, int32_t srcHeight);
// Half resolution, 1080 rows: destination row r from lines 2r + 10 and 2r + 11, one pixel per two columns,
// in groups of three pixels. Any other dstHeight leaves the row untouched.
void SSE_Scale_CannonRaw_to_BGRA8_HalfRes(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight,
                                          const void* src, int32_t extra, int32_t srcWidth,
                                          int32_t srcHeight);
