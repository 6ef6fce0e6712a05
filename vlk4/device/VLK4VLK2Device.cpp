/*
 * Builds the constant description of a device with one variant and one register block at compile
 * time. Table() returns it by reference, and BuildWidgetIndex in the class passes it on to
 * IndexProduct.
 */
#include "vlk4/device/VLK4VLK2Device.h"

#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/widgets/VLK4VLK2.h"

#include <iterator>

namespace
{
// The register description of the older boards has no registers of its own to find.
constexpr VLK4DeviceBlockRow cBlocks[] = {
    {VLK4_WidgetType_VLK2,
     &VLK4CreateBlock<VLK4VLK2>,
     0,
     1,
     "VLK2",
     "Widget provides VLK2 Register Information to Support Older Boards",
     false,
     VLK4_Feature_VideoRegisterBase,
     VLK4BlockBase::None,
     {}},
};

constexpr VLK4DeviceProduct::Variant cVariants[] = {
    {"VLK2", VLK4_DeviceType_VLK2, VLK4DeviceProduct::cNoTable, false},
};

consteval VLK4DeviceProduct MakeProduct()
{
    VLK4DeviceProduct product = {
        cVariants,
        std::size(cVariants),
        {cBlocks, std::size(cBlocks)},
        {nullptr, 0},
        {nullptr, 0},
        {nullptr, 0},
        false,
        0,
    };
    // Setting the flag by name keeps it independent of its place in the positional list above;
    // consteval makes the whole function run during compilation.
    product.indexed = true;
    return product;
}

constexpr VLK4DeviceProduct cProduct = MakeProduct();

} // namespace

const VLK4DeviceProduct& VLK4VLK2Device::Table()
{
    return cProduct;
}
