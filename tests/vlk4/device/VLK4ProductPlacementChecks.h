#pragma once

// Whether each block class of a product finds its registers on its own where the product's table places
// it: a fresh block of the class that the product's rows make for a type is initialised on the device's
// control context at each expected instance, and its register offset compared with the expected one.

#include "tests/vlk4/device/VLK4ProductBlockChecks.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

// The creation function the product's rows (their parts included) give the type; null for none.
inline VLK4Widget* (*VLK4ProductCreateFunction(const VLK4DeviceProduct& product, unsigned type))()
{
    const VLK4DeviceProduct::Blocks steps[] = {product.blocks, product.hostBlocks, product.processorBlocks,
                                               product.tailBlocks};
    for (const VLK4DeviceProduct::Blocks& step : steps)
    {
        for (size_t r = 0; r < step.count; r++)
        {
            const VLK4DeviceBlockRow& row = step.rows[r];
            if (row.type == type)
            {
                return row.create;
            }
            for (size_t p = 0; p < row.partCount; p++)
            {
                if (row.parts[p].type == type)
                {
                    return row.parts[p].create;
                }
            }
        }
    }
    return nullptr;
}

// Types whose blocks do not find their own registers (the product places them) are left out.
inline void VLK4CheckSelfPlacement(VLK4Device& device, const VLK4DeviceProduct& product,
                                   const std::vector<VLK4ExpectedBlocks>& rows,
                                   const std::set<unsigned>& placed)
{
    for (const VLK4ExpectedBlocks& row : rows)
    {
        if (placed.count(row.type) != 0)
        {
            continue;
        }
        VLK4Widget* (*create)() = VLK4ProductCreateFunction(product, row.type);
        ASSERT_NE(nullptr, create) << "type " << row.type;
        for (size_t i = 0; i < row.offsets.size(); i++)
        {
            SCOPED_TRACE(testing::Message() << "type " << row.type << " instance " << row.first + i);
            std::unique_ptr<VLK4Widget> block(create());
            ASSERT_EQ(2, block->Initialize(device.GetDeviceControl(), row.first + i));
            EXPECT_EQ(row.offsets[i], block->GetRegisterOffset());
        }
    }
}
