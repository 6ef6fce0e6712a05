#pragma once

#include <cstdint>

// The code range of a colour-space converter's key output.
enum VLK4CSCKeyOutputRangeSelect : uint32_t
{
    VLK4_CSCKeyOutputRangeSelect_Full = 1,
    VLK4_CSCKeyOutputRangeSelect_SMPTE = 2,
};
