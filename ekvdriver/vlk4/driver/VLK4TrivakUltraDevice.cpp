#include "ekvdriver/vlk4/driver/VLK4TrivakUltraDevice.h"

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
constexpr uint32_t kEnableBits = 0x17;
constexpr uint32_t kDmaCommonPending = 0x4;
constexpr uint32_t kPowerDown = 0x800;

struct VLK4TrivakUltraModule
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
    uint32_t dmaCommon;
    VLK4DeviceSources sources;
    VLK4FrameDivider videoDivider;
    VLK4FrameDivider inputDivider;
    VLK4DeviceTime time;
    uint32_t virtualBlock[kVirtualRegisters];
};

int64_t Feature(VLK4TrivakUltraModule* module, uint32_t feature, uint32_t index = 0)
{
    return VLK4DeviceFeaturesQueryInteger(module->features, feature, index);
}

void LoadTable(VLK4TrivakUltraModule* module, int32_t revision)
{
    VLK4DeviceFeaturesClear(module->features);
    VLK4DeviceFeaturesAddTable(module->features, VLK4_FeatureTable_TrivakUltraMain, revision);
}

EKVStatus VLK4TrivakUltraDeviceRootState(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4TrivakUltraModule*>(context);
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
            if (!module->virtualAdded)
            {
                status = VLK4DeviceFeaturesQueryExist(module->features, VLK4_Feature_VirtualRegisterBase)
                             ? VLK4RegisterAddMap(
                                   module->registerObject, nullptr, module->virtualBlock, kVirtualRegisters,
                                   static_cast<uint32_t>(Feature(module, VLK4_Feature_VirtualRegisterBase)),
                                   VLK4_RegisterMap_Memory)
                             : VLK4_STATUS_FAILED;
                module->virtualAdded = status > 0;
            }
            VLK4DeviceReadSources(module->features, &module->sources);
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

// The registers and time need every one of these features.
constexpr uint32_t kRequiredFeatures[] = {
    VLK4_Feature_VideoRegisterBase,      VLK4_Feature_TrivakUltraControlWidget,
    VLK4_Feature_NwlRegisterBase,        VLK4_Feature_NwlCommonWidget,
    VLK4_Feature_DeviceTimeFrequency,    VLK4_Feature_DeviceTimeRegisterLow,
    VLK4_Feature_DeviceTimeRegisterHigh,
};

EKVStatus ComputeRegisters(VLK4TrivakUltraModule* module)
{
    for (uint32_t feature : kRequiredFeatures)
    {
        if (!VLK4DeviceFeaturesQueryExist(module->features, feature))
        {
            return VLK4_STATUS_FAILED;
        }
    }
    const int64_t video = Feature(module, VLK4_Feature_VideoRegisterBase);
    const int64_t control = Feature(module, VLK4_Feature_TrivakUltraControlWidget);
    module->interruptEnable = static_cast<uint32_t>(video + control);
    module->interruptStatus = module->interruptEnable + 1;
    module->dmaCommon = static_cast<uint32_t>(Feature(module, VLK4_Feature_NwlCommonWidget) +
                                              Feature(module, VLK4_Feature_NwlRegisterBase));
    // One divided output frame, and the first SDI input's divided frame.
    VLK4FrameDividerSetup(module->features, VLK4_Feature_SyncGeneratorWidgetInterruptIndex,
                          &module->videoDivider);
    module->videoDivider.frame = module->sources.videoOutputFrame;
    module->videoDivider.frame2 = module->sources.videoOutputFrame2;
    module->videoDivider.frame4 = 0;
    module->videoDivider.pulse = module->sources.videoOutputFramePulse;
    VLK4FrameDividerSetup(module->features, VLK4_Feature_SDIInputWidgetInterruptIndex, &module->inputDivider);
    module->inputDivider.frame = module->sources.sdiInputFrame[0];
    module->inputDivider.frame2 = 0;
    module->inputDivider.frame4 = 0;
    module->inputDivider.pulse = 0;
    VLK4DeviceTimeSetup(module->features, module->registerObject, &module->time);
    VLK4RootRegisterDeviceTime(module->root, VLK4TrivakUltraDeviceGetDeviceTime, module);
    VLK4RootRegisterSystemTime(module->root, VLK4TrivakUltraDeviceGetSystemTime, module);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4TrivakUltraDeviceHardwareState(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4TrivakUltraModule*>(context);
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
        }
        else if (after)
        {
            status = ComputeRegisters(module);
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

EKVStatus VLK4TrivakUltraDeviceRegisterMap(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4TrivakUltraModule*>(context);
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
    // The Trivak Ultra's windows carry no presence test: its interrupt status tells when it is gone.
    const VLK4DeviceWindowLayout layout = {
        {static_cast<uint32_t>(Feature(module, VLK4_Feature_NwlRegisterBase)),
         static_cast<uint32_t>(Feature(module, VLK4_Feature_VideoRegisterBase))},
        {0, 0},
        false,
    };
    const EKVStatus status = VLK4DeviceMapWindow(module->registerObject, map, &layout, &module->windows);
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4TrivakUltraDeviceInterruptEnable(void* context)
{
    auto* module = static_cast<VLK4TrivakUltraModule*>(context);
    return VLK4DeviceInterruptEnable(module->registerObject, module->interruptEnable, kEnableBits,
                                     module->dmaCommon);
}

EKVStatus VLK4TrivakUltraDeviceInterruptDisable(void* context)
{
    auto* module = static_cast<VLK4TrivakUltraModule*>(context);
    const EKVStatus status =
        VLK4DeviceInterruptDisable(module->registerObject, module->interruptEnable, module->dmaCommon);
    if (status <= 0)
    {
        return status;
    }
    // Whatever is still pending goes too.
    return VLK4RegisterWrite(module->registerObject, module->interruptStatus, kAllBits, kAllBits, 0);
}

EKVStatus VLK4TrivakUltraDeviceInterruptPrimary(void* context, _VLK4InterruptMessage* message)
{
    auto* module = static_cast<VLK4TrivakUltraModule*>(context);
    uint32_t status = 0;
    EKVStatus result =
        VLK4RegisterRead(module->registerObject, module->interruptStatus, &status, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    // A board that reads all ones left the bus; one that reports its power going is about to.
    if (status == kAllBits)
    {
        return VLK4_STATUS_DEVICE_GONE;
    }
    result = VLK4RegisterWrite(module->registerObject, module->interruptStatus, status, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    message->result |= VLK4_InterruptResult_Claimed | VLK4_InterruptResult_Service;
    if (status & kPowerDown)
    {
        VLK4TrivakUltraDeviceInterruptDisable(module);
        return VLK4_STATUS_DEVICE_GONE;
    }

    const VLK4DeviceSources& sources = module->sources;
    uint64_t mask = 0;
    uint64_t divided = 0;
    if (status & 0x2)
    {
        result = VLK4FrameDividerStep(module->registerObject, &module->videoDivider, &divided);
        if (result <= 0)
        {
            return result;
        }
        mask |= sources.videoOutput | divided;
        message->result |= VLK4_InterruptResult_Deferred;
    }
    if (status & 0x10)
    {
        result = VLK4FrameDividerStep(module->registerObject, &module->inputDivider, &divided);
        if (result <= 0)
        {
            return result;
        }
        mask |= sources.sdiInput[0] | divided;
    }
    for (uint32_t input = 1; input < 4; input++)
    {
        mask |= (status & (0x10u << input)) ? sources.sdiInput[input] : 0;
    }
    mask |= (status & 0x4) ? sources.spiMaster : 0;
    uint32_t common = 0;
    result = VLK4RegisterRead(module->registerObject, module->dmaCommon, &common, kAllBits, 0);
    if (result <= 0)
    {
        return result;
    }
    if (common & kDmaCommonPending)
    {
        mask |= VLK4DeviceDmaSources(&sources, common);
    }
    message->sourceMask |= mask;
    VLK4RootIncrementInterruptTime(module->root, mask);
    return VLK4_STATUS_SUCCESS;
}

constexpr VLK4DeviceInterruptSteps kInterruptSteps = {
    VLK4TrivakUltraDeviceInterruptEnable,
    VLK4TrivakUltraDeviceInterruptDisable,
    VLK4TrivakUltraDeviceInterruptPrimary,
};

EKVStatus VLK4TrivakUltraDeviceInterrupt(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4TrivakUltraModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    return VLK4DeviceInterrupt(message, module, &module->previousInterrupt, &kInterruptSteps);
}

struct VLK4TrivakUltraConnection
{
    uint32_t type;
    VLK4DispatchFunction function;
    _VLK4DispatchHandler VLK4TrivakUltraModule::*previous;
};

constexpr VLK4TrivakUltraConnection kConnections[] = {
    {VLK4_MessageType_RootState, VLK4TrivakUltraDeviceRootState, &VLK4TrivakUltraModule::previousRootState},
    {VLK4_MessageType_HardwareState, VLK4TrivakUltraDeviceHardwareState,
     &VLK4TrivakUltraModule::previousHardwareState},
    {VLK4_MessageType_RegisterMap, VLK4TrivakUltraDeviceRegisterMap,
     &VLK4TrivakUltraModule::previousRegisterMap},
    {VLK4_MessageType_Interrupt, VLK4TrivakUltraDeviceInterrupt, &VLK4TrivakUltraModule::previousInterrupt},
};
} // namespace

EKVStatus VLK4TrivakUltraDeviceInitialize(VLK4Root* root)
{
    void* memory = nullptr;
    const EKVStatus status =
        VLK4DeviceAllocateModule(root, VLK4_DeviceType_TrivakUltra, sizeof(VLK4TrivakUltraModule), &memory);
    if (memory == nullptr)
    {
        return status;
    }
    auto* module = static_cast<VLK4TrivakUltraModule*>(memory);
    module->root = root;
    module->deviceType = VLK4_DeviceType_TrivakUltra;
    VLK4RootGetDispatch(root, &module->dispatch);
    VLK4RootGetRegister(root, &module->registerObject);
    VLK4RootGetDeviceFeatures(root, &module->features);
    for (const VLK4TrivakUltraConnection& connection : kConnections)
    {
        const _VLK4DispatchHandler handler = {connection.function, module};
        VLK4DispatchConnect(module->dispatch, connection.type, &handler, &(module->*connection.previous));
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4TrivakUltraDeviceGetDeviceTime(void* module, uint64_t* time, uint64_t* frequency)
{
    if (module == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    return VLK4DeviceTimeRead(&static_cast<VLK4TrivakUltraModule*>(module)->time, time, frequency);
}

EKVStatus VLK4TrivakUltraDeviceGetSystemTime(void* module, uint64_t* time, uint64_t* frequency)
{
    return VLK4DeviceSystemTime(module, time, frequency);
}
