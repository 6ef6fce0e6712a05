#pragma once

#include <cstdint>

// Pixel clocks; 0 is none. 1 and 2 are SD clocks, 3 and 4 HD, 5 and 6 3G, 7 and 8 the 297 MHz clocks.
enum VLK4PixelRate : uint32_t
{
    VLK4_PixelRate_Unknown = 0,
    VLK4_PixelRate_13_5 = 1,
    VLK4_PixelRate_27 = 2,
    VLK4_PixelRate_74_25_1001 = 3,
    VLK4_PixelRate_74_25 = 4,
    VLK4_PixelRate_148_5_1001 = 5,
    VLK4_PixelRate_148_5 = 6,
    VLK4_PixelRate_297_1001 = 7,
    VLK4_PixelRate_297 = 8,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4PixelRateCount = 9;
