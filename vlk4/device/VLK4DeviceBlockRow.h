#pragma once

#include "vlk4/device/VLK4FeatureTable.h"
#include "vlk4/device/VLK4WidgetType.h"

class VLK4Widget;

// Where a row's feature value counts from.
enum class VLK4BlockBase
{
    Video,    // VideoRegisterBase + feature[instance]
    Virtual,  // VirtualRegisterBase + feature[instance]
    CS3,      // CS3RegisterBase + feature[instance]
    Absolute, // feature[instance] itself
    None,     // the block finds its own way to the device; its offset stays 0
};

// One row of a product's block table: instances first .. first + count - 1 of one block class, named,
// described and placed before they are mapped. With numbered set, the description's last digit counts
// up from the first instance's. Buses, when given, go to the instances in order after mapping.
struct VLK4DeviceBlockRow
{
    VLK4WidgetType type;
    VLK4Widget* (*create)();
    unsigned long first;
    unsigned long count;
    const char* name;
    const char* description;
    bool numbered;
    _VLK4Feature feature;
    VLK4BlockBase base;
    const char* buses[5];
};

template <class Block> VLK4Widget* VLK4CreateBlock()
{
    return new Block;
}
