#pragma once

#include "vlk4/device/VLK4AudioSourceEntry.h"

#include <cstdint>

// One row of the audio source table registry. The lowest version of a device name is its base table;
// a later row of the same name is an overlay, whose first count entries each replace the base slot
// named by their own source.
struct VLK4AudioSourceTableRow
{
    VLK4AudioSourceEntry* table;
    uint32_t version;
    uint32_t count; // base table: the slots in use; overlay: the leading entries applied
    const char* deviceName;
};
