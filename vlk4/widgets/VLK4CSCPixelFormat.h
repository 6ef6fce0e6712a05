#pragma once

#include <cstdint>

// The pixel format on either side of a colour-space converter.
enum VLK4CSCPixelFormat : uint32_t
{
    VLK4_CSCPixelFormat_RGB444 = 1,
    VLK4_CSCPixelFormat_YCbCr444 = 2,
    VLK4_CSCPixelFormat_YC422 = 3,
};
