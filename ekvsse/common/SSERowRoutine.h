#pragma once

#include <cstdint>

// The unit of the pixel conversion library is the row routine: it converts one row and returns nothing.
// The destination always comes first. Counts are pixels (or samples) of the row.
typedef void (*SSE_RowRoutine)(void* dst, const void* src, int32_t count);

// A row routine with a border or margin count that the frame driver hands through unchanged.
typedef void (*SSE_BorderRowRoutine)(void* dst, const void* src, int32_t count, int32_t border);

// A routine that makes destination row `row` of a dstWidth x dstHeight image and works out for itself which
// source rows feed it. `extra` is handed through unchanged by the driver (a source stride, or unused).
typedef void (*SSE_ScaleRowRoutine)(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight,
                                    const void* src, int32_t extra, int32_t srcWidth, int32_t srcHeight);
