#include "ekvdriver/vlk4/driver/VLK4ZefraQuadDevice.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4DeviceSupport.h"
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

struct VLK4ZefraQuadModule
{
    VLK4Root* root;
    VLK4Dispatch* dispatch;
    VLK4Register* registerObject;
    VLK4DeviceFeatures* features;
    _VLK4DispatchHandler previousRootState;
    _VLK4DispatchHandler previousHardwareState;
    _VLK4DispatchHandler previousRegisterMap;
    _VLK4DispatchHandler previousInterrupt;
    uint32_t deviceType;
    VLK4DeviceWindows windows;
    uint8_t virtualAdded;
    uint32_t interruptEnable;
    uint32_t interruptStatus;
    uint32_t secondaryStatus;
    uint32_t dmaCommon;
    VLK4DeviceSources sources;
    VLK4DeviceTime time;
    uint32_t virtualBlock[kVirtualRegisters];
};

int64_t Feature(VLK4ZefraQuadModule* module, uint32_t feature, uint32_t index = 0)
{
    return VLK4DeviceFeaturesQueryInteger(module->features, feature, index);
}

void LoadTable(VLK4ZefraQuadModule* module, int32_t revision)
{
    VLK4DeviceFeaturesClear(module->features);
    VLK4DeviceFeaturesAddTable(module->features, VLK4_FeatureTable_ZefraQuad, revision);
}

EKVStatus VLK4ZefraQuadDeviceRootState(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4ZefraQuadModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    const EKVStatus forwarded =
        VLK4DeviceForward(message, &module->previousRootState, VLK4_MessageType_RootState);
    if (forwarded != VLK4_STATUS_SUCCESS)
    {
        return forwarded;
    }
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    if (message->flags & VLK4_StateFlag_After)
    {
        if (change->secondState == VLK4_RootState_Running)
        {
            LoadTable(module, 0);
            status = VLK4DeviceFeaturesQueryExist(module->features, VLK4_Feature_VirtualRegisterBase)
                         ? VLK4_STATUS_SUCCESS
                         : VLK4_STATUS_FAILED;
            VLK4RootAddDmaEngineEnumerator(module->root, VLK4NwlDmaEngineEnumerator);
        }
        else if (change->secondState == VLK4_RootState_Closing)
        {
            return VLK4DeviceClose(message, module->root, module);
        }
    }
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}

void ComputeRegisters(VLK4ZefraQuadModule* module)
{
    const int64_t video = Feature(module, VLK4_Feature_VideoRegisterBase);
    const int64_t control = Feature(module, VLK4_Feature_ZefraQuadControlWidget);
    module->interruptEnable = static_cast<uint32_t>(video + control);
    module->interruptStatus = module->interruptEnable + 1;
    module->secondaryStatus = module->interruptEnable + 3;
    module->dmaCommon = static_cast<uint32_t>(Feature(module, VLK4_Feature_NwlCommonWidget) +
                                              Feature(module, VLK4_Feature_NwlRegisterBase));
    VLK4DeviceReadSources(module->features, &module->sources);
}

EKVStatus VLK4ZefraQuadDeviceHardwareState(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4ZefraQuadModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    const EKVStatus forwarded =
        VLK4DeviceForward(message, &module->previousHardwareState, VLK4_MessageType_HardwareState);
    if (forwarded != VLK4_STATUS_SUCCESS)
    {
        return forwarded;
    }
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    const bool before = (message->flags & VLK4_StateFlag_Before) != 0;
    const bool after = (message->flags & VLK4_StateFlag_After) != 0;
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
                    module->registerObject, nullptr, module->virtualBlock, kVirtualRegisters,
                    static_cast<uint32_t>(Feature(module, VLK4_Feature_VirtualRegisterBase)),
                    VLK4_RegisterMap_Memory);
                module->virtualAdded = status > 0;
            }
            ComputeRegisters(module);
        }
        else if (after)
        {
            VLK4DeviceTimeSetup(module->features, module->registerObject, &module->time);
            VLK4RootRegisterDeviceTime(module->root, VLK4ZefraQuadDeviceGetDeviceTime, module);
            VLK4RootRegisterSystemTime(module->root, VLK4ZefraQuadDeviceGetSystemTime, module);
        }
        break;
    case VLK4_HardwareState_Stopped:
        if (after)
        {
            // The windows go with the hardware; the next register-map messages map the new ones.
            status = VLK4DeviceUnmapWindows(module->registerObject, &module->windows, status);
        }
        break;
    case VLK4_HardwareState_Configuring:
        if (after)
        {
            std::memset(module->virtualBlock, 0, sizeof(module->virtualBlock));
        }
        break;
    default:
        break;
    }
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraQuadDeviceRegisterMap(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4ZefraQuadModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    const EKVStatus forwarded =
        VLK4DeviceForward(message, &module->previousRegisterMap, VLK4_MessageType_RegisterMap);
    if (forwarded != VLK4_STATUS_SUCCESS)
    {
        return forwarded;
    }
    const auto* map = reinterpret_cast<const _VLK4RegisterMapMessage*>(message);
    const VLK4DeviceWindowLayout layout = {
        {static_cast<uint32_t>(Feature(module, VLK4_Feature_NwlRegisterBase)),
         static_cast<uint32_t>(Feature(module, VLK4_Feature_VideoRegisterBase))},
        {0, 2},
        true,
    };
    const EKVStatus status = VLK4DeviceMapWindow(module->registerObject, map, &layout, &module->windows);
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraQuadDeviceInterruptEnable(void* context)
{
    auto* module = static_cast<VLK4ZefraQuadModule*>(context);
    return VLK4DeviceInterruptEnable(module->registerObject, module->interruptEnable,
                                     kEnableBits | kEnableDma, module->dmaCommon);
}

EKVStatus VLK4ZefraQuadDeviceInterruptDisable(void* context)
{
    auto* module = static_cast<VLK4ZefraQuadModule*>(context);
    return VLK4DeviceInterruptDisable(module->registerObject, module->interruptEnable, module->dmaCommon);
}

EKVStatus VLK4ZefraQuadDeviceInterruptPrimary(void* context, _VLK4InterruptMessage* message)
{
    auto* module = static_cast<VLK4ZefraQuadModule*>(context);
    uint32_t status = 0;
    EKVStatus result =
        VLK4RegisterRead(module->registerObject, module->interruptStatus, &status, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    if (status == 0)
    {
        // Not this device's interrupt.
        return VLK4_STATUS_SUCCESS;
    }
    if (status == kAllBits)
    {
        return VLK4_STATUS_FAILED;
    }
    result = VLK4RegisterWrite(module->registerObject, module->interruptStatus, status, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    result = VLK4RegisterWrite(module->registerObject, module->dmaCommon, 1, kDmaCommonAcknowledge,
                               kDmaCommonAcknowledgeShift);
    if (result <= 0)
    {
        return result;
    }
    uint32_t fields = 0;
    result = VLK4RegisterRead(module->registerObject, module->secondaryStatus, &fields, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    message->result |= VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service;

    const VLK4DeviceSources& sources = module->sources;
    uint64_t mask = 0;
    if (status & 0x2)
    {
        mask |= sources.videoOutput;
        if (!(fields & 0x10))
        {
            mask |= sources.videoOutputFrame;
        }
        message->result |= VLK4_InterruptResult_Deferred;
    }
    for (uint32_t input = 0; input < 4; input++)
    {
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
    if (status & 0x1)
    {
        uint32_t common = 0;
        result = VLK4RegisterRead(module->registerObject, module->dmaCommon, &common, kAllBits, 0);
        if (result <= 0)
        {
            return result;
        }
        mask |= VLK4DeviceDmaSources(&sources, common);
    }
    message->sourceMask |= mask;
    VLK4RootIncrementInterruptTime(module->root, mask);
    return VLK4_STATUS_SUCCESS;
}

constexpr VLK4DeviceInterruptSteps kInterruptSteps = {
    VLK4ZefraQuadDeviceInterruptEnable,
    VLK4ZefraQuadDeviceInterruptDisable,
    VLK4ZefraQuadDeviceInterruptPrimary,
};

EKVStatus VLK4ZefraQuadDeviceInterrupt(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4ZefraQuadModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    return VLK4DeviceInterrupt(message, module, &module->previousInterrupt, &kInterruptSteps);
}

struct VLK4ZefraQuadConnection
{
    uint32_t type;
    VLK4DispatchFunction function;
    _VLK4DispatchHandler VLK4ZefraQuadModule::*previous;
};

constexpr VLK4ZefraQuadConnection kConnections[] = {
    {VLK4_MessageType_RootState, VLK4ZefraQuadDeviceRootState, &VLK4ZefraQuadModule::previousRootState},
    {VLK4_MessageType_HardwareState, VLK4ZefraQuadDeviceHardwareState,
     &VLK4ZefraQuadModule::previousHardwareState},
    {VLK4_MessageType_RegisterMap, VLK4ZefraQuadDeviceRegisterMap, &VLK4ZefraQuadModule::previousRegisterMap},
    {VLK4_MessageType_Interrupt, VLK4ZefraQuadDeviceInterrupt, &VLK4ZefraQuadModule::previousInterrupt},
};
} // namespace

EKVStatus VLK4ZefraQuadDeviceInitialize(VLK4Root* root)
{
    void* memory = nullptr;
    const EKVStatus status =
        VLK4DeviceAllocateModule(root, VLK4_DeviceType_ZefraQuad, sizeof(VLK4ZefraQuadModule), &memory);
    if (memory == nullptr)
    {
        return status;
    }
    auto* module = static_cast<VLK4ZefraQuadModule*>(memory);
    module->root = root;
    module->deviceType = VLK4_DeviceType_ZefraQuad;
    VLK4RootGetDispatch(root, &module->dispatch);
    VLK4RootGetRegister(root, &module->registerObject);
    VLK4RootGetDeviceFeatures(root, &module->features);
    for (const VLK4ZefraQuadConnection& connection : kConnections)
    {
        const _VLK4DispatchHandler handler = {connection.function, module};
        VLK4DispatchConnect(module->dispatch, connection.type, &handler, &(module->*connection.previous));
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraQuadDeviceGetDeviceTime(void* module, uint64_t* time, uint64_t* frequency)
{
    if (module == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    return VLK4DeviceTimeRead(&static_cast<VLK4ZefraQuadModule*>(module)->time, time, frequency);
}

EKVStatus VLK4ZefraQuadDeviceGetSystemTime(void* module, uint64_t* time, uint64_t* frequency)
{
    return VLK4DeviceSystemTime(module, time, frequency);
}
