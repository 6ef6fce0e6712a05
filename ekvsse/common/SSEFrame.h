#pragma once

#include "ekvsse/common/SSERowRoutine.h"

#include <cstddef>
#include <cstdint>

// Frame drivers: apply a row routine to every row of a frame. Strides are byte counts and may be negative;
// row i of a frame starts at base + i x stride. The parallel drivers return only when every row is done, so
// the caller may free or reuse both frames at once. A row count of 0 or less converts nothing.

// Converts `rows` rows in parallel: row i with dst + i x dstStride, src + i x srcStride and width.
void SSE_Frame(SSE_RowRoutine rowRoutine, void* dst, int32_t dstStride, const void* src, int32_t srcStride,
               int32_t width, int32_t rows);

// The same with a bordered row routine; every row gets the same border.
void SSE_FrameBorder(SSE_BorderRowRoutine rowRoutine, void* dst, int32_t dstStride, const void* src,
                     int32_t srcStride, int32_t width, int32_t rows, int32_t border);

// Destination row i from source row 2i: the source stride doubled, rows / 2 rows (truncated toward zero).
// The width is passed unchanged.
void SSE_Frame_HalfRes(SSE_RowRoutine rowRoutine, void* dst, int32_t dstStride, const void* src,
                       int32_t srcStride, int32_t width, int32_t rows);

// Runs the scaler for destination rows 0 to dstHeight - 1, in order, on the calling thread.
void SSE_Frame_Scale(SSE_ScaleRowRoutine scaler, void* dst, int32_t dstStride, int32_t dstWidth,
                     int32_t dstHeight, const void* src, int32_t extra, int32_t srcWidth, int32_t srcHeight);

// Turns the recorder's word-aligned Canon RAW frame into the packed frame, one three-line unit per row:
// height / 3 units. Widths other than 3860 and 4116 leave dst untouched. dst and src must not overlap; at
// width 4116 both must be 16-byte aligned.
void SSE_Frame_CanonAligned_to_CanonRaw(void* dst, const void* src, int32_t width, int32_t height);

// Checks the processor for SSE3 and builds the colour conversion tables of the YCbCr conversions unless they
// are built already (the conversions also build them on first use); true once they are built, false when
// the processor lacks SSE3, in which case no table is touched.
// Must not run while any conversion runs.
bool SSE_Initialize();
// The same as SSE_Initialize; the core limit is not read.
bool SSE_Initialize_WithMaxcores(int32_t maxCores);
// Always 1.
int32_t SSE_QueryCoreCount();

// Copies length bytes: whole 64-byte blocks as four aligned 16-byte moves each, then the rest byte by byte.
// Both pointers must be 16-byte aligned.
void SSE_Memcpy(void* dst, const void* src, size_t length);
// The same as SSE_Memcpy.
void SSE_MemcpyMulti(void* dst, const void* src, size_t length);
