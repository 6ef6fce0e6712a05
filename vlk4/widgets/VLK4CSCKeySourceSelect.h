#pragma once

#include <cstdint>

// Where a colour-space converter's key path takes its key from.
enum VLK4CSCKeySourceSelect : uint32_t
{
    VLK4_CSCKeySourceSelect_AlphaIn = 1,
    VLK4_CSCKeySourceSelect_YIn = 2,
};
