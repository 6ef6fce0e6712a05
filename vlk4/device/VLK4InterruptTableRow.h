#pragma once

#include "vlk4/device/VLK4InterruptTableEntry.h"

#include <cstdint>

// One row of the interrupt table registry. The lowest version of a device name is its base table; a
// later row of the same name is an overlay, whose first count entries each replace the base row named
// by their own source.
struct VLK4InterruptTableRow
{
    VLK4InterruptTableEntry* table;
    uint32_t version;
    uint32_t count; // base table: the rows in use; overlay: the leading entries applied
    const char* deviceName;
};
