#pragma once

#include <cstdint>

// The scan the hardware registers block strobes register changes for.
enum VLK4HardwareRegistersProgressiveMode : uint32_t
{
    VLK4_HardwareRegistersProgressiveMode_Interlaced = 0,
    VLK4_HardwareRegistersProgressiveMode_Progressive = 1,
    // Only read back, when the register could not be read.
    VLK4_HardwareRegistersProgressiveMode_Unknown = 2,
};
