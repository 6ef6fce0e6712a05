/*
 * Builds the constant tables the platform reads to load the driver: which classes it can create by
 * name, and which PCI vendor and device ids lead it to com_ekv_vlk4_pci.
 */
#include "ekvdriver/vlk4/driver/mac/device/VLK4MacDriverBundle.h"

#include "ekvdriver/vlk4/driver/mac/client/com_ekv_vlk4_userclient.h"
#include "ekvdriver/vlk4/driver/mac/device/VLK4PCIIds.h"
#include "ekvdriver/vlk4/driver/mac/device/com_ekv_vlk4_pci.h"

namespace
{
constexpr IOKitClass kClasses[] = {
    {"com_ekv_vlk4_pci", com_ekv_vlk4_pci::alloc},
    {"com_ekv_vlk4_userclient", com_ekv_vlk4_userclient::alloc},
};

constexpr IOKitPCIMatch kMatches[] = {
    {cVLK4PCIVendorID, cVLK4PCIDeviceIds[0].deviceID},
    {cVLK4PCIVendorID, cVLK4PCIDeviceIds[1].deviceID},
    {cVLK4PCIVendorID, cVLK4PCIDeviceIds[2].deviceID},
    {cVLK4PCIVendorID, cVLK4PCIDeviceIds[3].deviceID},
};
// kMatches is written out row by row, so an id added to cVLK4PCIDeviceIds without a row here stops
// the build.
static_assert(sizeof(kMatches) / sizeof(kMatches[0]) == cVLK4PCIDeviceIdCount);

constexpr IOKitPCIPersonality kPersonalities[] = {
    {"com_ekv_vlk4_pci", kMatches, sizeof(kMatches) / sizeof(kMatches[0])},
};
} // namespace

const IOKitDriverBundle cVLK4MacDriverBundle = {
    "com.ekv.driver.EKVVLK4",
    kClasses,
    sizeof(kClasses) / sizeof(kClasses[0]),
    kPersonalities,
    sizeof(kPersonalities) / sizeof(kPersonalities[0]),
};
