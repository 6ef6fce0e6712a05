#pragma once

#include <cstdint>

// The 7.5 IRE set-up of an analog NTSC input.
enum VLK4AnalogVideoInPedestalSelect : uint32_t
{
    VLK4_AnalogVideoInPedestalSelect_Off = 0,
    VLK4_AnalogVideoInPedestalSelect_On = 1,
    // Only read back, when the register could not be read.
    VLK4_AnalogVideoInPedestalSelect_NotDetermined = 2,
};
