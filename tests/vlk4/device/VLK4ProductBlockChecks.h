#pragma once

// What a product class must have made: each row names a run of instances of one block type with the
// name, the first instance's description and the register offset of each instance.

#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

struct VLK4ExpectedBlocks
{
    unsigned type;
    unsigned long first;
    const char* name;
    const char* description; // of the first instance
    std::vector<unsigned long> offsets;
};

// Every block of the rows is there by type and instance with its name and register offset, and the device
// has no block besides them but the register and interrupt blocks and the others given.
inline void VLK4CheckBlocks(VLK4Device& device, const std::vector<VLK4ExpectedBlocks>& rows,
                            std::set<std::pair<unsigned, unsigned long>> others = {})
{
    std::set<std::pair<unsigned, unsigned long>> expected = std::move(others);
    EXPECT_NE(nullptr, device.GetWidget(VLK4_WidgetType_RegisterIO, 0));
    EXPECT_NE(nullptr, device.GetWidget(VLK4_WidgetType_InterruptIO, 0));
    for (const VLK4ExpectedBlocks& row : rows)
    {
        for (size_t i = 0; i < row.offsets.size(); i++)
        {
            const unsigned long instance = row.first + i;
            SCOPED_TRACE(testing::Message() << "type " << row.type << " instance " << instance);
            VLK4Widget* block = device.GetWidget(static_cast<VLK4WidgetType>(row.type), instance);
            ASSERT_NE(nullptr, block);
            EXPECT_EQ(row.type, static_cast<unsigned>(block->GetType()));
            EXPECT_EQ(instance, block->GetIndex());
            EXPECT_EQ(row.name, block->GetWidgetName());
            EXPECT_EQ(row.offsets[i], block->GetRegisterOffset());
            if (i == 0)
            {
                EXPECT_EQ(row.description, block->GetDescription());
            }
            expected.insert({row.type, instance});
        }
    }
    std::set<std::pair<unsigned, unsigned long>> present;
    for (unsigned type = 0; type < 128; type++)
    {
        // The register and interrupt blocks are made for any instance asked for.
        if (type == VLK4_WidgetType_RegisterIO || type == VLK4_WidgetType_InterruptIO)
        {
            continue;
        }
        for (unsigned long instance = 0; instance < 32; instance++)
        {
            if (device.GetWidget(static_cast<VLK4WidgetType>(type), instance) != nullptr)
            {
                present.insert({type, instance});
            }
        }
    }
    EXPECT_EQ(expected, present);
}
