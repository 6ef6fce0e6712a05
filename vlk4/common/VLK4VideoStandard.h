#pragma once

#include <cstdint>

// The line structures of the transports, 0 to 30; 0 is none. 1, 3, 6, 8 and 10 are interlaced.
// Values without a name here are still valid standards.
enum VLK4VideoStandard : uint32_t
{
    VLK4_VideoStandard_Unknown = 0,
    VLK4_VideoStandard_486i = 1,
    VLK4_VideoStandard_486p = 2,
    VLK4_VideoStandard_576i = 3,
    VLK4_VideoStandard_576p = 4,
    VLK4_VideoStandard_720p = 5,
    VLK4_VideoStandard_1080i = 6,
    VLK4_VideoStandard_1080p = 7,
    VLK4_VideoStandard_2k1080i = 8,
    VLK4_VideoStandard_2k1080p = 9,
    VLK4_VideoStandard_2k1556i = 10,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4VideoStandardCount = 31;
