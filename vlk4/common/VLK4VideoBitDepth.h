#pragma once

#include <cstdint>

// Bits per component of a video stream; 0 is none.
enum VLK4VideoBitDepth : uint32_t
{
    VLK4_VideoBitDepth_Unknown = 0,
    VLK4_VideoBitDepth_8Bit = 1,
    VLK4_VideoBitDepth_10Bit = 2,
    VLK4_VideoBitDepth_12Bit = 3,
};
