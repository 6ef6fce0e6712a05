#pragma once

#include "vlk4/device/VLK4AudioStream.h"

#include <cstdint>

// One slot of a device's audio stream table; slot i describes stream i. A slot of a stream the device
// lacks holds stream 0 and value 0, described as "Unused".
struct VLK4AudioStreamEntry
{
    VLK4AudioStream stream; // the slot's own stream when the device has it, else 0
    uint32_t value;         // the device's own stream number
    const char* description;
};
