#pragma once

#include <cstdint>

// The three debug LEDs of the hardware registers block.
enum VLK4HardwareRegistersLEDID : uint32_t
{
    VLK4_HardwareRegistersLEDID_LED1 = 0,
    VLK4_HardwareRegistersLEDID_LED2 = 1,
    VLK4_HardwareRegistersLEDID_LED3 = 2,
};
