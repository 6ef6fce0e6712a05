#pragma once

// The PCI identity of the maker's devices: the vendor id, and the device ids the driver serves with the
// device type and model text of each. The device simulator of the development platform builds its
// devices with the same vendor id, so the two can never disagree.

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t cVLK4PCIVendorID = 0xEB4B;

struct VLK4PCIDeviceId
{
    uint16_t deviceID;
    uint32_t deviceType; // _VLK4DeviceType
    const char* model;
};

inline constexpr VLK4PCIDeviceId cVLK4PCIDeviceIds[] = {
    {0xEB09, 10, "EKV DAVU"},
    {0xEB05, 7, "EKV Zefra Quad"},
    {0xDC00, 3, "EKV Trivak Ultra"},
    {0xEB04, 5, "EKV Kelpo"},
};

inline constexpr size_t cVLK4PCIDeviceIdCount = sizeof(cVLK4PCIDeviceIds) / sizeof(cVLK4PCIDeviceIds[0]);

// The entry of a device id, or null for an id the driver does not know.
constexpr const VLK4PCIDeviceId* VLK4FindPCIDeviceId(uint16_t deviceID)
{
    for (const VLK4PCIDeviceId& id : cVLK4PCIDeviceIds)
    {
        if (id.deviceID == deviceID)
        {
            return &id;
        }
    }
    return nullptr;
}
