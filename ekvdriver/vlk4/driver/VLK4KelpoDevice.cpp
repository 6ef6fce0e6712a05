/*
 * Describes one device type to the shared personality code: its feature table, its interrupt bits
 * and its steps for hardware states and primary interrupts. On the way to running, the state step
 * loads the table and reads the interrupt sources from it. The primary interrupt step then turns
 * status bits into those sources, so it depends on the state step having run first.
 */
#include "ekvdriver/vlk4/driver/VLK4KelpoDevice.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4DevicePersonality.h"
#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "vlk4/device/VLK4DeviceType.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstring>

namespace
{
// The control block's interrupt bits: DMA (0), video output (1), the four video inputs (4 to 7) and the
// JPEG 2000 decoder's frame done (8).
constexpr uint32_t kEnableDma = 0x1;
constexpr uint32_t kEnableVideoOutput = 0x2;
constexpr uint32_t kEnableVideoInputs = 0xF0;
constexpr uint32_t kEnableIpxFrameDone = 0x100;
constexpr uint32_t kVirtualFeatures[] = {VLK4_Feature_VirtualRegisterBase};

struct VLK4KelpoModule
{
    // Must stay the first member: the state step gets a pointer to it and casts that back to the
    // whole module.
    VLK4DeviceModule base;
    uint8_t virtualAdded;
    // Held here because it is not among the shared sources in base.
    uint64_t ipxFrameDone;
    uint32_t virtualBlock[1][cVLK4DeviceVirtualRegisters];
};

EKVStatus VLK4KelpoDeviceHardwareState(VLK4DeviceModule* base, const _VLK4StateMessage* change, bool before,
                                       bool after)
{
    auto* module = reinterpret_cast<VLK4KelpoModule*>(base);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    switch (change->secondState)
    {
    case VLK4_HardwareState_Running:
        if (before)
        {
            // The table comes first, because the source and feature reads below take their values
            // from it.
            VLK4DeviceLoadTable(&module->base, 1);
            status = VLK4DeviceAddVirtualBlocks(&module->base, module->virtualBlock, kVirtualFeatures, 1,
                                                &module->virtualAdded);
            VLK4DeviceSetInterruptRegisters(&module->base, VLK4_Feature_KelpoControlWidget);
            VLK4DeviceReadSources(module->base.features, &module->base.sources);
            module->ipxFrameDone = static_cast<uint64_t>(
                VLK4DeviceFeature(&module->base, VLK4_Feature_InterruptSource_IpxFrameDone));
        }
        break;
    case VLK4_HardwareState_Configuring:
        if (after)
        {
            // Cleared only after the change, so the virtual registers keep their contents until
            // the device is configuring.
            std::memset(module->virtualBlock, 0, sizeof(module->virtualBlock));
        }
        break;
    default:
        break;
    }
    return status;
}

EKVStatus VLK4KelpoDeviceInterruptPrimary(void* context, _VLK4InterruptMessage* message)
{
    auto* module = static_cast<VLK4KelpoModule*>(context);
    uint32_t status = 0;
    bool claimed = false;
    EKVStatus result = VLK4DeviceClaimSharedInterrupt(&module->base, &status, &claimed);
    // On a failure, or for an interrupt that this device did not claim, the message is left as it
    // came.
    if (result <= 0 || !claimed)
    {
        return result;
    }
    message->result |= VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service;

    const VLK4DeviceSources& sources = module->base.sources;
    uint64_t mask = 0;
    if (status & kEnableVideoOutput)
    {
        mask |= sources.videoOutput | sources.videoOutputFrame;
        // Video output asks for the deferred pass already here, whether or not a module wants it
        // in the service pass.
        message->result |= VLK4_InterruptResult_Deferred;
    }
    for (uint32_t input = 0; input < 4; input++)
    {
        // Inputs 0 to 3 sit at bits 4 to 7: a status of 0x50 adds the sources of inputs 0 and 2.
        if (status & (0x10u << input))
        {
            mask |= sources.sdiInput[input] | sources.sdiInputFrame[input];
        }
    }
    mask |= (status & kEnableIpxFrameDone) ? module->ipxFrameDone : 0;
    // The DMA bit is passed on as a flag of its own and adds nothing to the mask built here.
    return VLK4DeviceFinishInterrupt(&module->base, message, mask, (status & kEnableDma) != 0, false);
}

constexpr VLK4DeviceInterruptSteps kInterruptSteps = {
    VLK4DeviceEnableInterrupts,
    VLK4DeviceDisableInterrupts,
    VLK4KelpoDeviceInterruptPrimary,
};

// The values are matched to the members by position, so their order must follow the struct. The
// interrupt bits together make 0x1F3.
constexpr VLK4DevicePersonality kPersonality = {
    VLK4_DeviceType_Kelpo,
    sizeof(VLK4KelpoModule),
    VLK4_FeatureTable_Kelpo,
    kEnableDma | kEnableVideoOutput | kEnableVideoInputs | kEnableIpxFrameDone,
    VLK4DeviceRootStateNeedsVirtualRegisters,
    VLK4KelpoDeviceHardwareState,
    VLK4DeviceMapTableWindows,
    &kInterruptSteps,
    {0, 2},
    true,
};
} // namespace

EKVStatus VLK4KelpoDeviceInitialize(VLK4Root* root)
{
    return VLK4DeviceInitializePersonality(root, &kPersonality);
}
