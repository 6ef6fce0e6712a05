#pragma once

#include <cstdint>

// The colour system of an analog 525-line input.
enum VLK4AnalogVideoInNTSCStandardSelect : uint32_t
{
    VLK4_AnalogVideoInNTSCStandardSelect_NTSC = 0,
    VLK4_AnalogVideoInNTSCStandardSelect_PALM = 1,
    // Only read back, when the register could not be read.
    VLK4_AnalogVideoInNTSCStandardSelect_NotDetermined = 2,
};
