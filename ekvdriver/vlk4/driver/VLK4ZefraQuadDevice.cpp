/*
 * Runs a Zefra Quad board for the shared device code. Before the hardware runs, the hardware-state
 * callback loads the feature table, adds the virtual registers and derives the interrupt registers
 * and sources from the table; the device times follow once it is running. The primary handler
 * works on an interrupt line that may be shared, so it first finds out whether the interrupt
 * belongs to this board. It then combines two registers into one mask of sources.
 */
#include "ekvdriver/vlk4/driver/VLK4ZefraQuadDevice.h"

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
constexpr uint32_t kAllBits = 0xFFFFFFFFu;
// Bits 1, 4, 9, 10 and 11; with the DMA bit the personality passes 0xE13.
constexpr uint32_t kEnableBits = 0xE12;
constexpr uint32_t kEnableDma = 0x1;
constexpr uint32_t kVirtualFeatures[] = {VLK4_Feature_VirtualRegisterBase};

// The base comes first because the callbacks cast between it and the module.
struct VLK4ZefraQuadModule
{
    VLK4DeviceModule base;
    uint8_t virtualAdded;
    // Holds a register number, not a status value; the handler reads that register for each
    // interrupt it claims.
    uint32_t secondaryStatus;
    uint32_t virtualBlock[1][cVLK4DeviceVirtualRegisters];
};

// The interrupt registers must be set first, since the secondary one is counted from the enable
// register: an enable register of 100 would give 103.
void ComputeRegisters(VLK4ZefraQuadModule* module)
{
    VLK4DeviceSetInterruptRegisters(&module->base, VLK4_Feature_ZefraQuadControlWidget);
    module->secondaryStatus = module->base.interruptEnable + 3;
    VLK4DeviceReadSources(module->base.features, &module->base.sources);
}

EKVStatus VLK4ZefraQuadDeviceHardwareState(VLK4DeviceModule* base, const _VLK4StateMessage* change,
                                           bool before, bool after)
{
    auto* module = reinterpret_cast<VLK4ZefraQuadModule*>(base);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    switch (change->secondState)
    {
    case VLK4_HardwareState_Running:
        if (before)
        {
            // The running hardware's feature set.
            VLK4DeviceLoadTable(&module->base, 1);
            // A failure here is returned, but the registers and sources are still computed.
            status = VLK4DeviceAddVirtualBlocks(&module->base, module->virtualBlock, kVirtualFeatures, 1,
                                                &module->virtualAdded);
            ComputeRegisters(module);
        }
        else if (after)
        {
            VLK4DeviceRegisterTimes(&module->base);
        }
        break;
    case VLK4_HardwareState_Configuring:
        if (after)
        {
            // Clears what the previous run left in the memory-backed registers.
            std::memset(module->virtualBlock, 0, sizeof(module->virtualBlock));
        }
        break;
    default:
        break;
    }
    return status;
}

// An interrupt of another device returns with the message untouched. For status 0x12 and secondary
// value 0x01 the mask holds the video output, its frame source and SDI input 0, but not that
// input's frame, because its secondary bit is set.
EKVStatus VLK4ZefraQuadDeviceInterruptPrimary(void* context, _VLK4InterruptMessage* message)
{
    auto* module = static_cast<VLK4ZefraQuadModule*>(context);
    uint32_t status = 0;
    bool claimed = false;
    EKVStatus result = VLK4DeviceClaimSharedInterrupt(&module->base, &status, &claimed);
    if (result <= 0 || !claimed)
    {
        return result;
    }
    uint32_t fields = 0;
    result = VLK4RegisterRead(module->base.registerObject, module->secondaryStatus, &fields, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    message->result |= VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service;

    const VLK4DeviceSources& sources = module->base.sources;
    uint64_t mask = 0;
    if (status & 0x2)
    {
        mask |= sources.videoOutput;
        // A clear bit is what adds the frame source. The output uses bit 4 of the secondary
        // register, the inputs bits 0 to 3.
        if (!(fields & 0x10))
        {
            mask |= sources.videoOutputFrame;
        }
        message->result |= VLK4_InterruptResult_Deferred;
    }
    for (uint32_t input = 0; input < 4; input++)
    {
        // The same input sits at different places in the two registers: input 2 is 0x40 in the
        // status and 0x4 in the secondary value.
        if (status & (0x10u << input))
        {
            mask |= sources.sdiInput[input];
            if (!(fields & (1u << input)))
            {
                mask |= sources.sdiInputFrame[input];
            }
        }
    }
    mask |= (status & 0x100) ? sources.audioWrap : 0;
    mask |= (status & 0x200) ? sources.ancExtDone : 0;
    mask |= (status & 0x400) ? sources.p2pComm1 : 0;
    mask |= (status & 0x800) ? sources.p2pComm2 : 0;
    // Bit 0 is the DMA bit; it goes on as its own argument, not as part of the mask.
    return VLK4DeviceFinishInterrupt(&module->base, message, mask, (status & 0x1) != 0, false);
}

constexpr VLK4DeviceInterruptSteps kInterruptSteps = {
    VLK4DeviceEnableInterrupts,
    VLK4DeviceDisableInterrupts,
    VLK4ZefraQuadDeviceInterruptPrimary,
};

constexpr VLK4DevicePersonality kPersonality = {
    VLK4_DeviceType_ZefraQuad,
    sizeof(VLK4ZefraQuadModule),
    VLK4_FeatureTable_ZefraQuad,
    kEnableBits | kEnableDma,
    VLK4DeviceRootStateNeedsVirtualRegisters,
    VLK4ZefraQuadDeviceHardwareState,
    VLK4DeviceMapTableWindows,
    &kInterruptSteps,
    {0, 2},
    true,
};
} // namespace

EKVStatus VLK4ZefraQuadDeviceInitialize(VLK4Root* root)
{
    return VLK4DeviceInitializePersonality(root, &kPersonality);
}
