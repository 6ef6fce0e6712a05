/*
 * Provides a device with no hardware by registering three arrays of module memory as its register
 * ranges. This happens once, after the root reaches Running; no hardware-state, window or
 * interrupt callbacks are supplied. The feature table is loaded first because the blocks are
 * placed by feature, not by a fixed register number.
 */
#include "ekvdriver/vlk4/driver/VLK4VirtualDevice.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4DevicePersonality.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "vlk4/device/VLK4DeviceType.h"
#include "vlk4/device/VLK4FeatureTable.h"

namespace
{
// A device without hardware: three blocks of memory stand where its registers would be.
constexpr uint32_t kVirtualRegisters = 2048;
// 16384 registers, or 64 KiB; with the two blocks of 2048 the module holds 80 KiB of register
// memory.
constexpr uint32_t kDmaRegisters = 0x4000;
constexpr uint32_t kVideoRegisters = 2048;

// The base must stay first for the cast in the root-state callback. The arrays live as long as the
// module whose registers they back.
struct VLK4VirtualDeviceModule
{
    VLK4DeviceModule base;
    uint8_t mapsAdded;
    uint32_t virtualBlock[kVirtualRegisters];
    uint32_t dmaBlock[kDmaRegisters];
    uint32_t videoBlock[kVideoRegisters];
};

EKVStatus VLK4VirtualDeviceRootState(VLK4DeviceModule* base, const _VLK4StateMessage* change, bool before,
                                     bool after)
{
    auto* module = reinterpret_cast<VLK4VirtualDeviceModule*>(base);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    if (after && change->secondState == VLK4_RootState_Running && !module->mapsAdded)
    {
        VLK4DeviceLoadTable(&module->base, 0);
        status = VLK4DeviceAddMemory(&module->base, module->virtualBlock, kVirtualRegisters,
                                     VLK4_Feature_VirtualRegisterBase);
        // Each block is added only if the one before succeeded, so the first failure is the status
        // returned.
        if (status > 0)
        {
            status = VLK4DeviceAddMemory(&module->base, module->dmaBlock, kDmaRegisters,
                                         VLK4_Feature_NwlRegisterBase);
        }
        if (status > 0)
        {
            status = VLK4DeviceAddMemory(&module->base, module->videoBlock, kVideoRegisters,
                                         VLK4_Feature_VideoRegisterBase);
        }
        // Keeps a later change to Running from adding the same arrays twice.
        module->mapsAdded = 1;
    }
    return status;
}

constexpr VLK4DevicePersonality kPersonality = {
    VLK4_DeviceType_Virtual,
    sizeof(VLK4VirtualDeviceModule),
    VLK4_FeatureTable_VirtualDevice,
    0,
    VLK4VirtualDeviceRootState,
    nullptr,
    nullptr,
    nullptr,
    {0, 0},
    false,
};
} // namespace

EKVStatus VLK4VirtualDeviceInitialize(VLK4Root* root)
{
    return VLK4DeviceInitializePersonality(root, &kPersonality);
}
