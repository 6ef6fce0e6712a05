/*
 * Gives the shared device code what it needs to run a Trivak Ultra board: a table of callbacks and
 * constants handed over at initialization. The root-state callback adds the memory-backed virtual
 * registers and reads the interrupt sources. The hardware-state callback loads the feature table
 * before the hardware runs, and afterwards works out register numbers and frame dividers from it.
 * The primary interrupt handler then turns status bits into a mask of those sources. The sources
 * have to be read before the dividers are set up, because the dividers take copies of them.
 */
#include "ekvdriver/vlk4/driver/VLK4TrivakUltraDevice.h"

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
// Bits 0, 1, 2 and 4. The primary handler decodes 0x2 as the video output, 0x4 as the SPI master
// and 0x10 as the first SDI input; it has no test for bit 0.
constexpr uint32_t kEnableBits = 0x17;
constexpr uint32_t kPowerDown = 0x800;
constexpr uint32_t kVirtualFeatures[] = {VLK4_Feature_VirtualRegisterBase};

// The base has to stay the first member: the state callbacks receive a pointer to it and cast that
// to the whole module. The personality passes this type's size along.
struct VLK4TrivakUltraModule
{
    VLK4DeviceModule base;
    uint8_t virtualAdded;
    VLK4FrameDivider videoDivider;
    VLK4FrameDivider inputDivider;
    uint32_t virtualBlock[1][cVLK4DeviceVirtualRegisters];
};

// Does nothing until VLK4DeviceRootRuns accepts the change.
EKVStatus VLK4TrivakUltraDeviceRootState(VLK4DeviceModule* base, const _VLK4StateMessage* change, bool before,
                                         bool after)
{
    auto* module = reinterpret_cast<VLK4TrivakUltraModule*>(base);
    if (!VLK4DeviceRootRuns(base, change, after))
    {
        return VLK4_STATUS_SUCCESS;
    }
    // The status is kept while the sources are read, so a failure to add the block is still
    // reported but does not leave the sources unread.
    const EKVStatus status =
        VLK4DeviceAddVirtualBlocks(base, module->virtualBlock, kVirtualFeatures, 1, &module->virtualAdded);
    VLK4DeviceReadSources(base->features, &base->sources);
    return status;
}

// The registers and time need every one of these features.
constexpr uint32_t kRequiredFeatures[] = {
    VLK4_Feature_VideoRegisterBase,      VLK4_Feature_TrivakUltraControlWidget,
    VLK4_Feature_NwlRegisterBase,        VLK4_Feature_NwlCommonWidget,
    VLK4_Feature_DeviceTimeFrequency,    VLK4_Feature_DeviceTimeRegisterLow,
    VLK4_Feature_DeviceTimeRegisterHigh,
};

// Looks up all required features before changing anything, so a missing one fails with the
// registers and dividers as they were. The sources must already be filled in.
EKVStatus ComputeRegisters(VLK4TrivakUltraModule* module)
{
    for (uint32_t feature : kRequiredFeatures)
    {
        if (!VLK4DeviceFeaturesQueryExist(module->base.features, feature))
        {
            return VLK4_STATUS_FAILED;
        }
    }
    VLK4DeviceSetInterruptRegisters(&module->base, VLK4_Feature_TrivakUltraControlWidget);
    // One divided output frame, and the first SDI input's divided frame.
    VLK4FrameDividerSetup(module->base.features, VLK4_Feature_SyncGeneratorWidgetInterruptIndex,
                          &module->videoDivider);
    module->videoDivider.frame = module->base.sources.videoOutputFrame;
    module->videoDivider.frame2 = module->base.sources.videoOutputFrame2;
    module->videoDivider.frame4 = 0;
    module->videoDivider.pulse = module->base.sources.videoOutputFramePulse;
    VLK4FrameDividerSetup(module->base.features, VLK4_Feature_SDIInputWidgetInterruptIndex,
                          &module->inputDivider);
    // Only input 0 has a divider; the handler reports inputs 1 to 3 through their plain source
    // alone.
    module->inputDivider.frame = module->base.sources.sdiInputFrame[0];
    module->inputDivider.frame2 = 0;
    module->inputDivider.frame4 = 0;
    module->inputDivider.pulse = 0;
    VLK4DeviceRegisterTimes(&module->base);
    return VLK4_STATUS_SUCCESS;
}

// Acts on two states. The table is loaded before Running because ComputeRegisters, called after
// it, looks its features up there; a missing feature makes the change to Running return a failure.
EKVStatus VLK4TrivakUltraDeviceHardwareState(VLK4DeviceModule* base, const _VLK4StateMessage* change,
                                             bool before, bool after)
{
    auto* module = reinterpret_cast<VLK4TrivakUltraModule*>(base);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    switch (change->secondState)
    {
    case VLK4_HardwareState_Running:
        if (before)
        {
            // The running hardware's feature set.
            VLK4DeviceLoadTable(&module->base, 1);
        }
        else if (after)
        {
            status = ComputeRegisters(module);
        }
        break;
    case VLK4_HardwareState_Configuring:
        if (after)
        {
            // The virtual registers are plain memory and would otherwise keep their values from
            // the previous run.
            std::memset(module->virtualBlock, 0, sizeof(module->virtualBlock));
        }
        break;
    default:
        break;
    }
    return status;
}

// Also called by the primary handler when the board reports a power-down. As elsewhere here, a
// status of zero or less is a failure, and the pending bits are then left alone.
EKVStatus VLK4TrivakUltraDeviceInterruptDisable(void* context)
{
    auto* module = static_cast<VLK4TrivakUltraModule*>(context);
    const EKVStatus status = VLK4DeviceInterruptDisable(module->base.registerObject,
                                                        module->base.interruptEnable, module->base.dmaCommon);
    if (status <= 0)
    {
        return status;
    }
    // Whatever is still pending goes too.
    return VLK4RegisterWrite(module->base.registerObject, module->base.interruptStatus, kAllBits, kAllBits,
                             0);
}

// Acknowledges the interrupt, handles a vanishing board, then collects one mask of sources and
// passes it to VLK4DeviceFinishInterrupt. Status 0x42, for example, yields the video output with
// its divided frames, plus SDI input 2, and asks for deferred work.
EKVStatus VLK4TrivakUltraDeviceInterruptPrimary(void* context, _VLK4InterruptMessage* message)
{
    auto* module = static_cast<VLK4TrivakUltraModule*>(context);
    uint32_t status = 0;
    EKVStatus result = VLK4DeviceAcknowledgeInterrupt(&module->base, false, &status);
    if (result <= 0)
    {
        return result;
    }
    // A board that reads all ones left the bus; one that reports its power going is about to.
    if (status == kAllBits)
    {
        // All ones would also match every bit tested below, so this check has to come first. The
        // message is left unmarked.
        return VLK4_STATUS_DEVICE_GONE;
    }
    message->result |= VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service;
    if (status & kPowerDown)
    {
        // The outcome of disabling is ignored, as the device is reported gone either way.
        VLK4TrivakUltraDeviceInterruptDisable(module);
        return VLK4_STATUS_DEVICE_GONE;
    }

    const VLK4DeviceSources& sources = module->base.sources;
    uint64_t mask = 0;
    uint64_t divided = 0;
    if (status & 0x2)
    {
        // A failed step returns at once, and the sources gathered so far are not passed on.
        result = VLK4FrameDividerStep(module->base.registerObject, &module->videoDivider, &divided);
        if (result <= 0)
        {
            return result;
        }
        mask |= sources.videoOutput | divided;
        message->result |= VLK4_InterruptResult_Deferred;
    }
    if (status & 0x10)
    {
        result = VLK4FrameDividerStep(module->base.registerObject, &module->inputDivider, &divided);
        if (result <= 0)
        {
            return result;
        }
        mask |= sources.sdiInput[0] | divided;
    }
    // Starts at 1 because input 0 went through its divider above. The bits are 0x20, 0x40 and
    // 0x80.
    for (uint32_t input = 1; input < 4; input++)
    {
        mask |= (status & (0x10u << input)) ? sources.sdiInput[input] : 0;
    }
    mask |= (status & 0x4) ? sources.spiMaster : 0;
    return VLK4DeviceFinishInterrupt(&module->base, message, mask, true, true);
}

constexpr VLK4DeviceInterruptSteps kInterruptSteps = {
    VLK4DeviceEnableInterrupts,
    VLK4TrivakUltraDeviceInterruptDisable,
    VLK4TrivakUltraDeviceInterruptPrimary,
};

// The order of the entries is fixed by VLK4DevicePersonality. The same enable bits are what the
// handler's decoding above relies on.
constexpr VLK4DevicePersonality kPersonality = {
    VLK4_DeviceType_TrivakUltra,
    sizeof(VLK4TrivakUltraModule),
    VLK4_FeatureTable_TrivakUltraMain,
    kEnableBits,
    VLK4TrivakUltraDeviceRootState,
    VLK4TrivakUltraDeviceHardwareState,
    VLK4DeviceMapTableWindows,
    &kInterruptSteps,
    // The Trivak Ultra's windows carry no presence test: its interrupt status tells when it is gone.
    {0, 0},
    false,
};
} // namespace

EKVStatus VLK4TrivakUltraDeviceInitialize(VLK4Root* root)
{
    return VLK4DeviceInitializePersonality(root, &kPersonality);
}
