#pragma once

#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceType.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstddef>
#include <cstdint>

class VLK4Device;
class VLK4DeviceRegistration;

// What a product device class is made of, as data: the device types it serves, each with the name it
// registers under and its feature table, and its block tables in the order they are built. A product class
// registers and initialises through VLK4Device::InitializeProduct and Register below, so every product
// takes the same path and refuses a device type it does not serve.
struct VLK4DeviceProduct
{
    struct Variant
    {
        const char* name;
        _VLK4DeviceType type;
        _VLK4FeatureTable table;
        // The board's processor side: its own blocks in place of the host side's.
        bool processorSide;
    };

    struct Blocks
    {
        const VLK4DeviceBlockRow* rows;
        size_t count;
    };

    // Registered in this order.
    const Variant* variants;
    size_t variantCount;
    // Built in this order: the blocks of every variant, the side's own, then the last ones of every variant.
    Blocks blocks;
    Blocks hostBlocks;
    Blocks processorBlocks;
    Blocks tailBlocks;
    // The board memory is handed out by an allocator sized by the feature table.
    bool boardMemory;
    uint32_t boardID;

    // A variant's table for a device that has none: nothing is loaded.
    static constexpr _VLK4FeatureTable cNoTable = static_cast<_VLK4FeatureTable>(0);
    // A table that does not load ends the initialisation with its status before any block is made.
    bool tableRequired = false;
    // Once every block is made, each is named, described and placed again from the block tables (the
    // product's BuildWidgetIndex).
    bool indexed = false;

    // Registers every variant's name with the product's factory; nothing without a registration.
    static void Register(VLK4DeviceRegistration* registration, const VLK4DeviceProduct& product,
                         VLK4Device* (*create)());
};
