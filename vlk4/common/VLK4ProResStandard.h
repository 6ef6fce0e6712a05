#pragma once

#include <cstdint>

// The rasters the ProRes encoder knows, each with its own slice layout; 0 is none.
enum VLK4ProResStandard : uint32_t
{
    VLK4_ProResStandard_Unknown = 0,
    VLK4_ProResStandard_486 = 1,
    VLK4_ProResStandard_576 = 2,
    VLK4_ProResStandard_720p = 3,
    VLK4_ProResStandard_1080i = 4,
    VLK4_ProResStandard_1080p = 5,
    VLK4_ProResStandard_2k1080 = 6,
    VLK4_ProResStandard_1080p_High = 7,
    VLK4_ProResStandard_2k1080p_High = 8,
    VLK4_ProResStandard_3840x2160 = 9,
    VLK4_ProResStandard_4096x2160 = 10,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4ProResStandardCount = 11;
