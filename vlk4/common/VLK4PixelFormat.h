/*
 * Numbers the frame-buffer pixel formats and gives their count. The number is also the row index
 * into the property table of VLK4PixelFormatInfo.cpp, so a new format takes the next free number,
 * raises the count and gets its row at the same position; compile-time checks there stop the build
 * on a missing or misplaced row. Formats 1 to 25 carry the same number as their base-services
 * format in that table, while later ones are shifted or have none.
 */
#pragma once

#include <cstdint>

// The frame-buffer pixel formats; 0 is none.
enum VLK4PixelFormat : uint32_t
{
    VLK4_PixelFormat_Unknown = 0,
    VLK4_PixelFormat_YCbCr10 = 1,
    VLK4_PixelFormat_YCbCr8 = 2,
    VLK4_PixelFormat_ARGB8 = 3,
    VLK4_PixelFormat_RGBA8 = 4,
    VLK4_PixelFormat_RGB10 = 5,
    VLK4_PixelFormat_YUY28 = 6,
    VLK4_PixelFormat_ABGR8 = 7,
    VLK4_PixelFormat_RGB_DPX = 8,
    VLK4_PixelFormat_YCbCr_DPX = 9,
    VLK4_PixelFormat_DVCPRO = 10,
    VLK4_PixelFormat_QREZ = 11,
    VLK4_PixelFormat_HDV = 12,
    VLK4_PixelFormat_RGB8_PACK = 13,
    VLK4_PixelFormat_BGR8_PACK = 14,
    VLK4_PixelFormat_YCbCrA10 = 15,
    VLK4_PixelFormat_RGB_DPX_LE = 16,
    VLK4_PixelFormat_RGB12 = 17,
    VLK4_PixelFormat_PRORES = 18,
    VLK4_PixelFormat_PRORES_DVCPRO = 19,
    VLK4_PixelFormat_PRORES_HDV = 20,
    VLK4_PixelFormat_RGB10_PACK = 21,
    VLK4_PixelFormat_YCbCr12_444 = 22,
    VLK4_PixelFormat_YCbCr12_422 = 23,
    VLK4_PixelFormat_RGB16 = 24,
    VLK4_PixelFormat_YCbCr10_4K_LQ = 25,
    VLK4_PixelFormat_YCbCr_DPX_4K_LQ = 26,
    VLK4_PixelFormat_Bayer10_DPX_LJ = 27,
    VLK4_PixelFormat_Bayer12_DPX_LJ = 28,
    VLK4_PixelFormat_Bayer10_HS = 29,
    VLK4_PixelFormat_Bayer12_HS = 30,
    VLK4_PixelFormat_Bayer12_PACK_HS = 31,
    VLK4_PixelFormat_YCbCr10_422_LJ = 32,
    VLK4_PixelFormat_YCbCr12_422_BE = 33,
    VLK4_PixelFormat_Bayer12_PACK_BE = 34,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4PixelFormatCount = 35;
