#pragma once

#include <cstdint>

// The bit depths a video payload identifier carries; 0 is none.
enum VLK4VPIDBitDepth : uint32_t
{
    VLK4_VPIDBitDepth_Unknown = 0,
    VLK4_VPIDBitDepth_8Bit = 1,
    VLK4_VPIDBitDepth_10Bit = 2,
    VLK4_VPIDBitDepth_12Bit = 3,
};
