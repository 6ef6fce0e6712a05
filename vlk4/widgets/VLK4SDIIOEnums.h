#pragma once

#include <cstdint>

// The link mode and 3G level that the SDI receivers detect and the transmitters are set to.
enum VLK4SDIIOMode : uint32_t
{
    VLK4_SDIIOMode_Unknown = 0,
    VLK4_SDIIOMode_HD = 1,
    VLK4_SDIIOMode_SD = 2,
    VLK4_SDIIOMode_3G = 3,
    VLK4_SDIIOMode_NotDetermined = 4,
};

enum VLK4SDIIO3GLevel : uint32_t
{
    VLK4_SDIIO3GLevel_Not3G = 0,
    VLK4_SDIIO3GLevel_A = 1,
    VLK4_SDIIO3GLevel_B = 2,
    VLK4_SDIIO3GLevel_NotDetermined = 3,
};
