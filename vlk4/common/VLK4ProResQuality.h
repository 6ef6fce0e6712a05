#pragma once

#include <cstdint>

// Encoding qualities of the ProRes encoder; 0 is none.
enum VLK4ProResQuality : uint32_t
{
    VLK4_ProResQuality_Unknown = 0,
    VLK4_ProResQuality_Standard = 1,
    VLK4_ProResQuality_HQ = 2,
    VLK4_ProResQuality_LT = 3,
    VLK4_ProResQuality_Proxy = 4,
    VLK4_ProResQuality_444 = 5,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4ProResQualityCount = 6;
