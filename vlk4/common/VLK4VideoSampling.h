#pragma once

#include <cstdint>

// Component sampling of a video stream; 0 is none. The Bayer pixel formats carry one component per
// pixel.
enum VLK4VideoSampling : uint32_t
{
    VLK4_VideoSampling_Unknown = 0,
    VLK4_VideoSampling_422 = 1,
    VLK4_VideoSampling_4224 = 2,
    VLK4_VideoSampling_444 = 3,
    VLK4_VideoSampling_4444 = 4,
    VLK4_VideoSampling_Bayer = 5,
};
