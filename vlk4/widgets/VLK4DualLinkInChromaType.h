#pragma once

#include <cstdint>

// Whether a dual-link input rebuilds RGB or YCbCr samples.
enum VLK4DualLinkInChromaType : uint32_t
{
    VLK4_DualLinkInChromaType_RGB = 1,
    VLK4_DualLinkInChromaType_YC = 2,
};
