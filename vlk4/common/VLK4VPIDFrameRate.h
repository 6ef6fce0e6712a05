#pragma once

#include <cstdint>

// The picture rates a video payload identifier carries; each is the VLK4VideoRate of the same rate less 2.
// 0 is none.
enum VLK4VPIDFrameRate : uint32_t
{
    VLK4_VPIDFrameRate_Unknown = 0,
    VLK4_VPIDFrameRate_2398 = 1,
    VLK4_VPIDFrameRate_2400 = 2,
    VLK4_VPIDFrameRate_2500 = 3,
    VLK4_VPIDFrameRate_2997 = 4,
    VLK4_VPIDFrameRate_3000 = 5,
    VLK4_VPIDFrameRate_4795 = 6,
    VLK4_VPIDFrameRate_4800 = 7,
    VLK4_VPIDFrameRate_5000 = 8,
    VLK4_VPIDFrameRate_5994 = 9,
    VLK4_VPIDFrameRate_6000 = 10,
};
