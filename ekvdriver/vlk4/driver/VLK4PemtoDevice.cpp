/*
 * Describes one device type to the shared device code as a constant table of sizes, masks and
 * handlers, which the initializer hands over. When the hardware goes to running, the handlers load
 * the running feature table, add two register blocks held in the module's memory and compute the
 * interrupt registers, source masks and frame divider from the features. The primary interrupt
 * handler relies on those computed values: it acknowledges the interrupt, turns status bits into a
 * source mask and passes the mask on.
 */
#include "ekvdriver/vlk4/driver/VLK4PemtoDevice.h"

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
constexpr uint32_t kEnableBits = 0xE12;
constexpr uint32_t kEnableDma = 0x1;
// The virtual block and the persistent block, one allocation.
constexpr uint32_t kVirtualFeatures[] = {VLK4_Feature_VirtualRegisterBase, VLK4_Feature_PersistRegisterBase};
// Has to equal the number of entries in kVirtualFeatures, because row i of virtualBlock is the
// storage for the block that entry i places.
constexpr uint32_t kVirtualBlocks = 2;

struct VLK4PemtoModule
{
    // Has to stay the first member: the hardware handler gets a pointer to the base and casts it
    // to the whole module.
    VLK4DeviceModule base;
    uint8_t virtualAdded;
    VLK4FrameDivider divider;
    uint32_t virtualBlock[kVirtualBlocks][cVLK4DeviceVirtualRegisters];
};

// Asks for both block features once the root runs, since the hardware handler needs them to place
// its blocks; other root changes pass without a check.
EKVStatus VLK4PemtoDeviceRootState(VLK4DeviceModule* base, const _VLK4StateMessage* change, bool before,
                                   bool after)
{
    if (!VLK4DeviceRootRuns(base, change, after))
    {
        return VLK4_STATUS_SUCCESS;
    }
    return VLK4DeviceFeaturesQueryExist(base->features, VLK4_Feature_VirtualRegisterBase) &&
                   VLK4DeviceFeaturesQueryExist(base->features, VLK4_Feature_PersistRegisterBase)
               ? VLK4_STATUS_SUCCESS
               : VLK4_STATUS_FAILED;
}

// Works from the feature table loaded at that moment, so it has to run again after a table change.
// The sources are read before the divider's frame and pulse masks are copied from them.
void ComputeRegisters(VLK4PemtoModule* module)
{
    VLK4DeviceSetInterruptRegisters(&module->base, VLK4_Feature_PemtoControlWidget);
    VLK4DeviceReadSources(module->base.features, &module->base.sources);
    VLK4FrameDividerSetup(module->base.features, VLK4_Feature_SyncGeneratorWidgetInterruptIndex,
                          &module->divider);
    module->divider.frame = module->base.sources.videoOutputFrame;
    module->divider.frame2 = module->base.sources.videoOutputFrame2;
    module->divider.frame4 = module->base.sources.videoOutputFrame4;
    module->divider.pulse = module->base.sources.videoOutputFramePulse;
}

EKVStatus VLK4PemtoDeviceHardwareState(VLK4DeviceModule* base, const _VLK4StateMessage* change, bool before,
                                       bool after)
{
    auto* module = reinterpret_cast<VLK4PemtoModule*>(base);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    switch (change->secondState)
    {
    case VLK4_HardwareState_Running:
        if (before)
        {
            // The running hardware's feature set.
            VLK4DeviceLoadTable(&module->base, 1);
            // The table has to be loaded by now, as the block places are looked up in it. This
            // status becomes the result of the step, but the registers below are computed even
            // when it is a failure.
            status = VLK4DeviceAddVirtualBlocks(&module->base, module->virtualBlock, kVirtualFeatures,
                                                kVirtualBlocks, &module->virtualAdded);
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
            // The persistent block keeps its contents.
            std::memset(module->virtualBlock[0], 0, sizeof(module->virtualBlock[0]));
        }
        break;
    default:
        break;
    }
    return status;
}

// A status of 0x12, for example, gives the videoOutput and divided masks from bit 0x2 and
// sensorDone from bit 0x10, and the result carries claimed, service and deferred.
EKVStatus VLK4PemtoDeviceInterruptPrimary(void* context, _VLK4InterruptMessage* message)
{
    auto* module = static_cast<VLK4PemtoModule*>(context);
    uint32_t status = 0;
    EKVStatus result = VLK4DeviceAcknowledgeInterrupt(&module->base, false, &status);
    if (result <= 0)
    {
        return result;
    }
    // The camera's interrupt is its own message: there is no "not mine".
    if (status == kAllBits)
    {
        return VLK4_STATUS_FAILED;
    }
    result = VLK4DeviceAcknowledgeDmaCommon(&module->base);
    if (result <= 0)
    {
        return result;
    }
    message->result |= VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service;

    const VLK4DeviceSources& sources = module->base.sources;
    uint64_t mask = 0;
    if (status & 0x2)
    {
        uint64_t divided = 0;
        result = VLK4FrameDividerStep(module->base.registerObject, &module->divider, &divided);
        if (result <= 0)
        {
            return result;
        }
        mask |= sources.videoOutput | divided;
        message->result |= VLK4_InterruptResult_Deferred;
    }
    mask |= (status & 0x10) ? sources.sensorDone : 0;
    mask |= (status & 0x100) ? sources.audioWrap : 0;
    mask |= (status & 0x400) ? sources.p2pComm1 : 0;
    mask |= (status & 0x800) ? sources.p2pComm2 : 0;
    return VLK4DeviceFinishInterrupt(&module->base, message, mask, true, true);
}

constexpr VLK4DeviceInterruptSteps kInterruptSteps = {
    VLK4DeviceEnableInterrupts,
    VLK4DeviceDisableInterrupts,
    VLK4PemtoDeviceInterruptPrimary,
};

// The values are positional and have to follow the member order of VLK4DevicePersonality. The
// table is constant and lives as long as the driver, so a pointer to it stays valid after the
// initializer returns.
constexpr VLK4DevicePersonality kPersonality = {
    VLK4_DeviceType_Pemto,
    sizeof(VLK4PemtoModule),
    VLK4_FeatureTable_Pemto,
    kEnableBits | kEnableDma,
    VLK4PemtoDeviceRootState,
    VLK4PemtoDeviceHardwareState,
    VLK4DeviceMapTableWindows,
    &kInterruptSteps,
    {0, 2},
    true,
};
} // namespace

EKVStatus VLK4PemtoDeviceInitialize(VLK4Root* root)
{
    return VLK4DeviceInitializePersonality(root, &kPersonality);
}
