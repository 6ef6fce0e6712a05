#pragma once

#include <cstdint>

// The NTSC levels of an analog input.
enum VLK4AnalogVideoInLevelSelect : uint32_t
{
    VLK4_AnalogVideoInLevelSelect_USA = 0,
    VLK4_AnalogVideoInLevelSelect_Japan = 1,
    // Only read back, when the register could not be read.
    VLK4_AnalogVideoInLevelSelect_NotDetermined = 2,
};
