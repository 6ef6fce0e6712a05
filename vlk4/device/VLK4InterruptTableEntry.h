#pragma once

#include <cstdint>

// One row of a device's interrupt table; row i describes interrupt source i. The feature holds the
// source's bit mask in the device's interrupt status word, at the value index. A row of a source the
// device lacks is all zero.
struct VLK4InterruptTableEntry
{
    int32_t source;      // the row's own source when the device has it, else 0
    uint32_t feature;    // a _VLK4Feature of the InterruptSource_ family
    uint32_t valueIndex; // which value of the feature
};

static_assert(sizeof(VLK4InterruptTableEntry) == 12);
