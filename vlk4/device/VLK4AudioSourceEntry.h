#pragma once

#include "vlk4/device/VLK4AudioSource.h"

#include <cstdint>

// One slot of a device's audio source table; slot i describes source i. A slot of a source the device
// lacks holds source 0 and value 0, described as "Unused".
struct VLK4AudioSourceEntry
{
    VLK4AudioSource source; // the slot's own source when the device has it, else 0
    uint32_t value;         // the value of the audio buffer's input select
    const char* description;
};
