#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceBlockRow.h"

#include <cstddef>

class VLK4Device;

// Creates a product's blocks from its block table.
class VLK4DeviceBlockBuilder
{
public:
    // Rows in order; the first mapping that fails ends it with its status (the blocks made before stay
    // with the device). 2 when every block is mapped.
    static EKVStatus Build(VLK4Device& device, const VLK4DeviceBlockRow* rows, size_t count);
};
