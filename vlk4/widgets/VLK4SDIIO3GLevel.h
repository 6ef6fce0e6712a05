#pragma once

#include <cstdint>

// The level of a 3G-SDI signal; 0 is not a 3G signal and 3 a level not (yet) determined.
enum VLK4SDIIO3GLevel : uint32_t
{
    VLK4_SDIIO3GLevel_Not3G = 0,
    VLK4_SDIIO3GLevel_A = 1,
    VLK4_SDIIO3GLevel_B = 2,
    VLK4_SDIIO3GLevel_NotDetermined = 3,
};
