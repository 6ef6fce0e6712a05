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
    // Names, describes and places again every block the rows (and their parts) name, through the device's
    // AddWidget, which leaves a block that is not there alone. Rows without a name are left out. Always 2.
    static EKVStatus Index(VLK4Device& device, const VLK4DeviceBlockRow* rows, size_t count);
};
