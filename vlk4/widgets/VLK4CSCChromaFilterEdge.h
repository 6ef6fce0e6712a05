#pragma once

#include <cstdint>

// What a colour-space converter's chroma filter takes beyond the picture's edge.
enum VLK4CSCChromaFilterEdge : uint32_t
{
    VLK4_CSCChromaFilterEdge_Black = 1,
    VLK4_CSCChromaFilterEdge_Extend = 2,
};
