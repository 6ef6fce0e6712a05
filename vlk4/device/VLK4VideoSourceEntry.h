#pragma once

#include "vlk4/device/VLK4VideoSource.h"

#include <cstdint>

// One slot of a device's video source table; slot i describes source i. A slot of a source the device
// lacks holds source 0, code 0 on "Main_Bus", described as "Unused".
struct VLK4VideoSourceEntry
{
    VLK4VideoSource source; // the slot's own source when the device has it, else 0
    uint32_t code;          // the crosspoint code written into a block's input select
    const char* bus;        // the only bus on which a block can select the source
    const char* description;
};
