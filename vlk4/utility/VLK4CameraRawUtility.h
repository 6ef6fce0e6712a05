#pragma once

#include "vlk4/common/VLK4PixelFormat.h"

#include <cstdint>

// Conversions of the camera's 12-bit packed Bayer frames (VLK4_PixelFormat_Bayer12_PACK_HS): eight samples in
// twelve bytes, read as one little-endian 96-bit number with sample i at bits 12i to 12i + 11. Rows are
// converted in parallel. Both conversions handle whole groups of eight samples only: the camera's width
// (4096) is a multiple of eight, and the samples of a last partial group are left unconverted.

// Unpacks a frame into one 16-bit word per sample for the preview. Only the 12-bit packed format converts;
// any other format prints a line and leaves dst as it was.
void UnpackBuffer(VLK4PixelFormat format, uint16_t* dst, int dstRowBytes, const void* src, int srcRowBytes,
                  int width, int height, int border);

// Unpacks a frame with an optional border of replicated samples. dst is the top of the bordered picture: rows
// of dstRowBytes + 4 x border bytes, the picture starting border rows down and border samples in. The border
// keeps the Bayer phase: above the picture alternate copies of picture rows 0 and 1, below it of the last two
// picture rows, and on either side copies of each row's outer two samples. A negative border converts
// nothing.
void Convert12bitPackedTo12bitUnpacked(uint16_t* dst, int dstRowBytes, const void* src, int srcRowBytes,
                                       int width, int height, int border);

// Row routine of the unpacking: width / 8 groups written from dst + border samples on, then, when border is 2
// or more, border / 2 copies of the row's last two samples behind it and of its first two before it.
void Convert12bitPackedTo12bitUnpackedScanLine(void* dst, const void* src, int32_t width, int32_t border);

// Rewrites a frame into the most-significant-bit-first 12-bit packing of TIFF and DNG strips; the destination
// rows have the source's row bytes. Only the 12-bit packed format converts; any other format prints a line
// and leaves dst as it was. Prints the time the conversion took. border is not read.
void SwapBeToLeFillOrder(VLK4PixelFormat format, uint16_t* dst, const void* src, int rowBytes, int width,
                         int height, int border);

// Row routine of the fill-order change: width / 8 groups of 12 bytes; nothing is written past the last whole
// group.
void SwapBeToLeFillOrder12bitScanLine(void* dst, const void* src, int32_t width);

// Converts one known group and prints "success =1" when the result is the expected TIFF bytes (0 otherwise).
void TestBigEndianFillOrder();
