#pragma once

#include <cstdint>

enum VLK4HardwareRegistersLEDControl : uint32_t
{
    VLK4_HardwareRegistersLEDControl_Off = 0,
    VLK4_HardwareRegistersLEDControl_On = 1,
    // Only read back, when the register could not be read.
    VLK4_HardwareRegistersLEDControl_Unknown = 2,
};
