#pragma once

#include <cstdint>

// Frame routines that make a colour-corrected 8-bit BGRA picture (blue, green, red, 255) from camera RAW, on
// the calling thread. RAW lines carry 10-bit samples three to a little-endian word (bits 2-11, 12-21,
// 22-31), every line starting in a new word.
//
// Colour correction: the inputs (green, blue, red) of a pixel, each x 16, go through the 3 x 3 matrix m0-m8
// (row 0 makes green, row 1 blue, row 2 red), are clamped to 0-4095 and rounded, and pick the entries of the
// output curves (4096 entries each), which are shifted right by 4 into the output bytes.

// RAW lines of the maker's camera (5464 bytes a line at width 4096, 5120 otherwise) to an 8-bit mosaic of
// width bytes a line: the top 8 bits of each sample.
void SubSampleEkvRAW(void* dst, const void* src, int32_t width, int32_t lines);
// The recorder's word-aligned Canon RAW lines (5488 bytes a line at width 4116, 5148 otherwise) likewise.
void SubSampleCanonRAW(void* dst, const void* src, int32_t width, int32_t lines);

// The maker's 8-bit mosaic (width bytes a line, height lines; green at even columns of even lines, blue at
// odd ones, red at even columns of odd lines) to width / 2 x height / 2 pixels.
void ColorCorrectAndDebayerEkvRAW(void* dst, const int32_t* redCurve, const int32_t* greenCurve,
                                  const int32_t* blueCurve, int32_t width, int32_t height, float m0, float m1,
                                  float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                                  const void* src);
// The Canon 8-bit mosaic of srcStride bytes a line to width / 2 x height / 2 pixels of the picture area that
// starts at line 10 and column 12.
void ColorCorrectAndDebayerCanonRAW(void* dst, const int32_t* redCurve, const int32_t* greenCurve,
                                    const int32_t* blueCurve, int32_t width, int32_t height, float m0,
                                    float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                                    float m8, int32_t srcStride, const void* src);
// A packed 4-byte picture (blue, green, red, one byte not read) of width / step x height / step pixels to a
// BGRA picture of the same size; step is 1, 2 or 4.
void ColorCorectAndFormatRGB(void* dst, const int32_t* redCurve, const int32_t* greenCurve,
                             const int32_t* blueCurve, int32_t width, int32_t height, float m0, float m1,
                             float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                             const void* src, int32_t step);
