/*
 * Runs a VLK2 board through two callbacks. A register-map message for window 0 maps the board's
 * registers from register 0 and, the first time, adds a block of module memory as further
 * registers. When the hardware has stopped, the window is taken out again while the memory stays.
 * The two flags in the module carry this state between the callbacks.
 */
#include "ekvdriver/vlk4/driver/VLK4VLK2Device.h"

#include "ekvdriver/vlk4/driver/VLK4DevicePersonality.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "vlk4/device/VLK4DeviceType.h"

namespace
{
// The VLK2 board has no feature table: its registers start at 0, and a block of memory at register
// 10000 keeps what its blocks store.
constexpr uint32_t kMemoryRegisters = 2048;
// With 2048 registers the block covers 10000 to 12047.
constexpr uint32_t kMemoryFirstRegister = 10000;

struct VLK4VLK2DeviceModule
{
    VLK4DeviceModule base;
    // Filled in by VLK4RegisterAddMap and needed later to clear the same window.
    uint32_t windowMap;
    uint8_t windowAdded;
    uint8_t memoryAdded;
    uint32_t memoryBlock[kMemoryRegisters];
};

EKVStatus VLK4VLK2DeviceHardwareState(VLK4DeviceModule* base, const _VLK4StateMessage* change, bool before,
                                      bool after)
{
    auto* module = reinterpret_cast<VLK4VLK2DeviceModule*>(base);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    // The window goes with the hardware, so that the next register-map message maps the new one.
    if (after && change->secondState == VLK4_HardwareState_Stopped && module->windowAdded)
    {
        status = VLK4RegisterSetMap(module->base.registerObject, module->windowMap, nullptr, 0, 0, 0);
        module->windowAdded = 0;
    }
    return status;
}

// Ignores other windows, and a repeat while window 0 is mapped, with success. The length comes in
// bytes and is divided by 4 to count 32-bit registers: 65536 bytes give 16384.
EKVStatus VLK4VLK2DeviceRegisterMap(VLK4DeviceModule* base, const _VLK4RegisterMapMessage* map)
{
    auto* module = reinterpret_cast<VLK4VLK2DeviceModule*>(base);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    if (map->index == 0 && !module->windowAdded)
    {
        status = VLK4RegisterAddMap(module->base.registerObject, &module->windowMap,
                                    reinterpret_cast<void*>(map->address),
                                    static_cast<uint32_t>(map->length / 4), 0, VLK4_RegisterMap_Device);
        module->windowAdded = status > 0;
        // The memory outlives a stop, so remapping the window must not add it again.
        if (status > 0 && !module->memoryAdded)
        {
            status = VLK4RegisterAddMap(module->base.registerObject, nullptr, module->memoryBlock,
                                        kMemoryRegisters, kMemoryFirstRegister, VLK4_RegisterMap_Memory);
            module->memoryAdded = status > 0;
        }
    }
    return status;
}

constexpr VLK4DevicePersonality kPersonality = {
    VLK4_DeviceType_VLK2,        sizeof(VLK4VLK2DeviceModule), 0,       0,      nullptr,
    VLK4VLK2DeviceHardwareState, VLK4VLK2DeviceRegisterMap,    nullptr, {0, 0}, false,
};
} // namespace

EKVStatus VLK4VLK2DeviceInitialize(VLK4Root* root)
{
    return VLK4DeviceInitializePersonality(root, &kPersonality);
}
