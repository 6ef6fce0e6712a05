#pragma once

#include "vlk4/widgets/VLK4SDIIO3GLevel.h"

#include <cstdint>

// The link mode that the SDI receivers detect and the transmitters are set to (the 3G level has its own
// header).
enum VLK4SDIIOMode : uint32_t
{
    VLK4_SDIIOMode_Unknown = 0,
    VLK4_SDIIOMode_HD = 1,
    VLK4_SDIIOMode_SD = 2,
    VLK4_SDIIOMode_3G = 3,
    VLK4_SDIIOMode_NotDetermined = 4,
};
