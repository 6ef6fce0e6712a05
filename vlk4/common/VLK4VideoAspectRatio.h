#pragma once

#include <cstdint>

// Picture aspect ratio of a video stream; 0 is none.
enum VLK4VideoAspectRatio : uint32_t
{
    VLK4_VideoAspectRatio_Unknown = 0,
    VLK4_VideoAspectRatio_4x3 = 1,
    VLK4_VideoAspectRatio_16x9 = 2,
};
