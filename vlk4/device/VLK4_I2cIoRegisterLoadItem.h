#pragma once

#include <cstdint>

// One byte of a run that VLK4I2cIo::MultiRegisterWrite sends to a chip; the run ends at the item whose
// last flag is not 0.
struct VLK4_I2cIoRegisterLoadItem
{
    uint8_t subAddress;
    uint8_t value;
    uint8_t last;
};

static_assert(sizeof(VLK4_I2cIoRegisterLoadItem) == 3, "an item is three bytes");
