#pragma once

#include <cstdint>

// Where a 2048-wide picture is cut to 1920: not at all, pixels 64 to 1983, 0 to 1919 or 128 to 2047.
enum VLK4VideoCropMode : uint32_t
{
    VLK4_VideoCropMode_None = 1,
    VLK4_VideoCropMode_Center = 2,
    VLK4_VideoCropMode_Left = 3,
    VLK4_VideoCropMode_Right = 4,
};
