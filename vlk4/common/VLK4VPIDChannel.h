#pragma once

#include <cstdint>

// The channel or link a video payload identifier names: 1 to 4, or 1 to 8 for a payload of eight
// channels. 0 is none.
enum VLK4VPIDChannel : uint32_t
{
    VLK4_VPIDChannel_Unknown = 0,
    VLK4_VPIDChannel_1 = 1,
    VLK4_VPIDChannel_2 = 2,
    VLK4_VPIDChannel_3 = 3,
    VLK4_VPIDChannel_4 = 4,
    VLK4_VPIDChannel_5 = 5,
    VLK4_VPIDChannel_6 = 6,
    VLK4_VPIDChannel_7 = 7,
    VLK4_VPIDChannel_8 = 8,
};
