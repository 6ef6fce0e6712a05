#pragma once

#include <cstdint>

// The chroma filter of a colour-space converter's 4:2:2 side.
enum VLK4CSCChromaFilterSelect : uint32_t
{
    VLK4_CSCChromaFilterSelect_Full = 1,
    VLK4_CSCChromaFilterSelect_Simple = 2,
    VLK4_CSCChromaFilterSelect_None = 3,
};
