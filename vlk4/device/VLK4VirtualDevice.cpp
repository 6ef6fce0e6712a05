#include "vlk4/device/VLK4VirtualDevice.h"

#include "vlk4/device/VLK4DeviceProduct.h"

#include <iterator>

namespace
{
// Only the driver loads the virtual device's feature table.
constexpr VLK4DeviceProduct::Variant cVariants[] = {
    {"Virtual", VLK4_DeviceType_Virtual, VLK4DeviceProduct::cNoTable, false},
};

constexpr VLK4DeviceProduct cProduct = {
    cVariants, std::size(cVariants), {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, false, 0,
};

} // namespace

const VLK4DeviceProduct& VLK4VirtualDevice::Table()
{
    return cProduct;
}
