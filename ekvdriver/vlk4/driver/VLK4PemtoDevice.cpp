#include "ekvdriver/vlk4/driver/VLK4PemtoDevice.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4DevicePersonality.h"
#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/VLK4NwlDmaEnum.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "vlk4/device/VLK4DeviceType.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstring>

namespace
{
constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr uint32_t kVirtualRegisters = 0x10000;
constexpr uint32_t kEnableBits = 0xE12;
constexpr uint32_t kEnableDma = 0x1;
constexpr uint32_t kDmaCommonAcknowledge = 0x20;
constexpr uint32_t kDmaCommonAcknowledgeShift = 5;
constexpr uint32_t kDmaCommonPending = 0x4;
// The virtual block and the persistent block, one allocation.
constexpr uint32_t kVirtualBlocks = 2;

struct VLK4PemtoModule
{
    VLK4DeviceModule base;
    uint8_t virtualAdded;
    uint32_t interruptEnable;
    uint32_t interruptStatus;
    uint32_t dmaCommon;
    VLK4DeviceSources sources;
    VLK4FrameDivider divider;
    VLK4DeviceTime time;
    uint32_t virtualBlock[kVirtualBlocks][kVirtualRegisters];
};

int64_t Feature(VLK4PemtoModule* module, uint32_t feature, uint32_t index = 0)
{
    return VLK4DeviceFeaturesQueryInteger(module->base.features, feature, index);
}

void LoadTable(VLK4PemtoModule* module, int32_t revision)
{
    VLK4DeviceFeaturesClear(module->base.features);
    VLK4DeviceFeaturesAddTable(module->base.features, VLK4_FeatureTable_Pemto, revision);
}

EKVStatus VLK4PemtoDeviceRootState(VLK4DeviceModule* base, const _VLK4StateMessage* change, bool before,
                                   bool after)
{
    auto* module = reinterpret_cast<VLK4PemtoModule*>(base);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    if (after && change->secondState == VLK4_RootState_Running)
    {
        LoadTable(module, 0);
        status = VLK4DeviceFeaturesQueryExist(module->base.features, VLK4_Feature_VirtualRegisterBase) &&
                         VLK4DeviceFeaturesQueryExist(module->base.features, VLK4_Feature_PersistRegisterBase)
                     ? VLK4_STATUS_SUCCESS
                     : VLK4_STATUS_FAILED;
        VLK4RootAddDmaEngineEnumerator(module->base.root, VLK4NwlDmaEngineEnumerator);
    }
    return status;
}

void ComputeRegisters(VLK4PemtoModule* module)
{
    const int64_t video = Feature(module, VLK4_Feature_VideoRegisterBase);
    const int64_t control = Feature(module, VLK4_Feature_PemtoControlWidget);
    module->interruptEnable = static_cast<uint32_t>(video + control);
    module->interruptStatus = module->interruptEnable + 1;
    module->dmaCommon = static_cast<uint32_t>(Feature(module, VLK4_Feature_NwlCommonWidget) +
                                              Feature(module, VLK4_Feature_NwlRegisterBase));
    VLK4DeviceReadSources(module->base.features, &module->sources);
    VLK4FrameDividerSetup(module->base.features, VLK4_Feature_SyncGeneratorWidgetInterruptIndex,
                          &module->divider);
    module->divider.frame = module->sources.videoOutputFrame;
    module->divider.frame2 = module->sources.videoOutputFrame2;
    module->divider.frame4 = module->sources.videoOutputFrame4;
    module->divider.pulse = module->sources.videoOutputFramePulse;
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
            LoadTable(module, 1);
            if (!module->virtualAdded)
            {
                status = VLK4RegisterAddMap(
                    module->base.registerObject, nullptr, module->virtualBlock[0], kVirtualRegisters,
                    static_cast<uint32_t>(Feature(module, VLK4_Feature_VirtualRegisterBase)),
                    VLK4_RegisterMap_Memory);
                if (status > 0)
                {
                    status = VLK4RegisterAddMap(
                        module->base.registerObject, nullptr, module->virtualBlock[1], kVirtualRegisters,
                        static_cast<uint32_t>(Feature(module, VLK4_Feature_PersistRegisterBase)),
                        VLK4_RegisterMap_Memory);
                }
                module->virtualAdded = status > 0;
            }
            ComputeRegisters(module);
        }
        else if (after)
        {
            VLK4DeviceTimeSetup(module->base.features, module->base.registerObject, &module->time);
            VLK4RootRegisterDeviceTime(module->base.root, VLK4DeviceTimeRead, &module->time);
            VLK4RootRegisterSystemTime(module->base.root, VLK4DeviceSystemTime, module);
        }
        break;
    case VLK4_HardwareState_Stopped:
        if (after)
        {
            // The windows go with the hardware; the next register-map messages map the new ones.
            status = VLK4DeviceUnmapWindows(module->base.registerObject, &module->base.windows, status);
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

EKVStatus VLK4PemtoDeviceInterruptEnable(void* context)
{
    auto* module = static_cast<VLK4PemtoModule*>(context);
    return VLK4DeviceInterruptEnable(module->base.registerObject, module->interruptEnable,
                                     kEnableBits | kEnableDma, module->dmaCommon);
}

EKVStatus VLK4PemtoDeviceInterruptDisable(void* context)
{
    auto* module = static_cast<VLK4PemtoModule*>(context);
    return VLK4DeviceInterruptDisable(module->base.registerObject, module->interruptEnable,
                                      module->dmaCommon);
}

EKVStatus VLK4PemtoDeviceInterruptPrimary(void* context, _VLK4InterruptMessage* message)
{
    auto* module = static_cast<VLK4PemtoModule*>(context);
    uint32_t status = 0;
    EKVStatus result =
        VLK4RegisterRead(module->base.registerObject, module->interruptStatus, &status, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    // The camera's interrupt is its own message: there is no "not mine".
    if (status == kAllBits)
    {
        return VLK4_STATUS_FAILED;
    }
    result = VLK4RegisterWrite(module->base.registerObject, module->interruptStatus, status, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    result = VLK4RegisterWrite(module->base.registerObject, module->dmaCommon, 1, kDmaCommonAcknowledge,
                               kDmaCommonAcknowledgeShift);
    if (result <= 0)
    {
        return result;
    }
    message->result |= VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service;

    const VLK4DeviceSources& sources = module->sources;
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
    uint32_t common = 0;
    result = VLK4RegisterRead(module->base.registerObject, module->dmaCommon, &common, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    if (common & kDmaCommonPending)
    {
        mask |= VLK4DeviceDmaSources(&sources, common);
    }
    message->sourceMask |= mask;
    VLK4RootIncrementInterruptTime(module->base.root, mask);
    return VLK4_STATUS_SUCCESS;
}

constexpr VLK4DeviceInterruptSteps kInterruptSteps = {
    VLK4PemtoDeviceInterruptEnable,
    VLK4PemtoDeviceInterruptDisable,
    VLK4PemtoDeviceInterruptPrimary,
};

constexpr VLK4DevicePersonality kPersonality = {
    VLK4_DeviceType_Pemto,
    sizeof(VLK4PemtoModule),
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
