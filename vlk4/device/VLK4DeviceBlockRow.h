#pragma once

#include "vlk4/device/VLK4FeatureTable.h"
#include "vlk4/device/VLK4WidgetType.h"

#include <cstddef>
#include <span>

class VLK4Widget;

// Where a row's feature value counts from.
enum class VLK4BlockBase
{
    Video,    // VideoRegisterBase + feature[instance]
    Virtual,  // VirtualRegisterBase + feature[instance]
    CS3,      // CS3RegisterBase + feature[instance]
    Absolute, // feature[instance] itself
    None,     // the block finds its own way to the device; its offset stays 0
    BootFPGA, // BootFPGAWidget + feature[instance] (inside the boot FPGA, on the local bus)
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

    // What the rows of some products add; every other row leaves them out.
    // The instances are 0 up to the feature's value count, in place of first and count: none when the
    // table does not name the feature.
    bool counted = false;
    // One description per instance in instance order, in place of description (an instance past the list
    // takes its last). A row without a name or a description leaves the block's own.
    std::span<const char* const> descriptions = {};
    // Called with each block of the row once it is mapped.
    void (*mapped)(VLK4Widget* block) = nullptr;
    // Blocks that join each block of this row, made at the same instance right after it is mapped: each
    // part row's block is handed to this row's block by the part row's handOver, then mapped. A part that
    // fails to map is handed back as null, and its failure ends the building.
    const VLK4DeviceBlockRow* parts = nullptr;
    size_t partCount = 0;
    void (*handOver)(VLK4Widget* whole, VLK4Widget* part) = nullptr;
};

template <class Block> VLK4Widget* VLK4CreateBlock()
{
    return new Block;
}

// A row of a product that makes as many instances as the feature has values, from instance 0, each with
// the one description.
constexpr VLK4DeviceBlockRow VLK4CountedRow(VLK4WidgetType type, VLK4Widget* (*create)(), const char* name,
                                            const char* description, _VLK4Feature feature,
                                            VLK4BlockBase base = VLK4BlockBase::Video)
{
    VLK4DeviceBlockRow row{type, create, 0, 0, name, description, false, feature, base, {}};
    row.counted = true;
    return row;
}

// The same, with one description per instance in instance order.
constexpr VLK4DeviceBlockRow VLK4CountedRow(VLK4WidgetType type, VLK4Widget* (*create)(), const char* name,
                                            std::span<const char* const> descriptions, _VLK4Feature feature,
                                            VLK4BlockBase base = VLK4BlockBase::Video)
{
    VLK4DeviceBlockRow row = VLK4CountedRow(type, create, name, descriptions.front(), feature, base);
    row.descriptions = descriptions;
    return row;
}
