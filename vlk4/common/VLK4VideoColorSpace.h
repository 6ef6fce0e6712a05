#pragma once

#include <cstdint>

// Colour space of a video stream; 0 is none.
enum VLK4VideoColorSpace : uint32_t
{
    VLK4_VideoColorSpace_Unknown = 0,
    VLK4_VideoColorSpace_YUV601 = 1,
    VLK4_VideoColorSpace_YUV709 = 2,
    VLK4_VideoColorSpace_RGB = 3,
    VLK4_VideoColorSpace_XYZ = 4,
};
