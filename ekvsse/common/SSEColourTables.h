#pragma once

#include <cstdint>

// Colour tables of the YCbCr conversions. Every entry is a 16-byte aligned vector of four floats, lanes 0 to
// 3, so that a pixel converts with a handful of vector loads and additions instead of a matrix product. The
// tables are all zero until they are built and read-only afterwards. Every conversion that reads them builds
// them first through SSE_EnsureColourTables, so no caller has to remember a set-up call.

// RGB code to YCbCr contribution. cby0crx: lane 3 Cb, lane 2 Y, lane 1 Cr, lane 0 zero; they carry the first
// pixel of a pair, whose chroma stands for the pair. xxxy1: lane 0 Y, the rest zero; they carry the second
// pixel. The 0-1023 tables take 10-bit codes and yield contributions on the 10-bit scale.
alignas(16) extern float r_0_255_To_cby0crx_601_Table[256][4];
alignas(16) extern float g_0_255_To_cby0crx_601_Table[256][4];
alignas(16) extern float b_0_255_To_cby0crx_601_Table[256][4];
alignas(16) extern float r_0_255_To_cby0crx_709_Table[256][4];
alignas(16) extern float g_0_255_To_cby0crx_709_Table[256][4];
alignas(16) extern float b_0_255_To_cby0crx_709_Table[256][4];
alignas(16) extern float r_0_255_To_xxxy1_601_Table[256][4];
alignas(16) extern float g_0_255_To_xxxy1_601_Table[256][4];
alignas(16) extern float b_0_255_To_xxxy1_601_Table[256][4];
alignas(16) extern float r_0_255_To_xxxy1_709_Table[256][4];
alignas(16) extern float g_0_255_To_xxxy1_709_Table[256][4];
alignas(16) extern float b_0_255_To_xxxy1_709_Table[256][4];
alignas(16) extern float r_0_1023_To_cby0crx_601_Table[1024][4];
alignas(16) extern float g_0_1023_To_cby0crx_601_Table[1024][4];
alignas(16) extern float b_0_1023_To_cby0crx_601_Table[1024][4];
alignas(16) extern float r_0_1023_To_cby0crx_709_Table[1024][4];
alignas(16) extern float g_0_1023_To_cby0crx_709_Table[1024][4];
alignas(16) extern float b_0_1023_To_cby0crx_709_Table[1024][4];
alignas(16) extern float r_0_1023_To_xxxy1_601_Table[1024][4];
alignas(16) extern float g_0_1023_To_xxxy1_601_Table[1024][4];
alignas(16) extern float b_0_1023_To_xxxy1_601_Table[1024][4];
alignas(16) extern float r_0_1023_To_xxxy1_709_Table[1024][4];
alignas(16) extern float g_0_1023_To_xxxy1_709_Table[1024][4];
alignas(16) extern float b_0_1023_To_xxxy1_709_Table[1024][4];

// YCbCr code to RGB contribution: lane 3 red, lane 2 green, lane 1 blue, lane 0 alpha (always zero). The
// 0-1023 tables take 10-bit codes and yield 8-bit RGB.
alignas(16) extern float y_0_255_To_rgba8_601_Table[256][4];
alignas(16) extern float cb_0_255_To_rgba8_601_Table[256][4];
alignas(16) extern float cr_0_255_To_rgba8_601_Table[256][4];
alignas(16) extern float y_0_1023_To_rgba8_709_Table[1024][4];
alignas(16) extern float cb_0_1023_To_rgba8_709_Table[1024][4];
alignas(16) extern float cr_0_1023_To_rgba8_709_Table[1024][4];
alignas(16) extern float y_0_1023_To_rgba8_601_Table[1024][4];
alignas(16) extern float cb_0_1023_To_rgba8_601_Table[1024][4];
alignas(16) extern float cr_0_1023_To_rgba8_601_Table[1024][4];

// Fills every table. Must not run while any conversion reads them.
void SSE_BuildColourTables();

// Builds the tables once per process, on the first call from any thread; later calls return at once. Safe to
// call from many rows at the same time.
void SSE_EnsureColourTables();
