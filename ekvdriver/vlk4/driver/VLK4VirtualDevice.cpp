#include "ekvdriver/vlk4/driver/VLK4VirtualDevice.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4DeviceSupport.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "vlk4/device/VLK4DeviceType.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstring>

namespace
{
// A device without hardware: three blocks of memory stand where its registers would be.
constexpr uint32_t kVirtualRegisters = 2048;
constexpr uint32_t kDmaRegisters = 0x4000;
constexpr uint32_t kVideoRegisters = 2048;

struct VLK4VirtualDeviceModule
{
    VLK4Root* root;
    VLK4Dispatch* dispatch;
    VLK4Register* registerObject;
    VLK4DeviceFeatures* features;
    _VLK4DispatchHandler previousRootState;
    _VLK4DispatchHandler previousHardwareState;
    uint8_t mapsAdded;
    uint32_t virtualBlock[kVirtualRegisters];
    uint32_t dmaBlock[kDmaRegisters];
    uint32_t videoBlock[kVideoRegisters];
};

EKVStatus AddMemory(VLK4VirtualDeviceModule* module, uint32_t* block, uint32_t count, uint32_t feature)
{
    const int64_t first = VLK4DeviceFeaturesQueryInteger(module->features, feature, 0);
    return VLK4RegisterAddMap(module->registerObject, nullptr, block, count, static_cast<uint32_t>(first),
                              VLK4_RegisterMap_Memory);
}

EKVStatus VLK4VirtualDeviceRootState(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4VirtualDeviceModule*>(context);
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
        if (change->secondState == VLK4_RootState_Running && !module->mapsAdded)
        {
            VLK4DeviceFeaturesClear(module->features);
            VLK4DeviceFeaturesAddTable(module->features, VLK4_FeatureTable_VirtualDevice, 0);
            status =
                AddMemory(module, module->virtualBlock, kVirtualRegisters, VLK4_Feature_VirtualRegisterBase);
            if (status > 0)
            {
                status = AddMemory(module, module->dmaBlock, kDmaRegisters, VLK4_Feature_NwlRegisterBase);
            }
            if (status > 0)
            {
                status =
                    AddMemory(module, module->videoBlock, kVideoRegisters, VLK4_Feature_VideoRegisterBase);
            }
            module->mapsAdded = 1;
        }
        else if (change->secondState == VLK4_RootState_Closing)
        {
            VLK4DispatchSetStatus(message, VLK4_STATUS_SUCCESS);
            VLK4Free(module);
            return VLK4_STATUS_SUCCESS;
        }
    }
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4VirtualDeviceHardwareState(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4VirtualDeviceModule*>(context);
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
    VLK4DispatchSetStatus(message, VLK4_STATUS_SUCCESS);
    return VLK4_STATUS_SUCCESS;
}
} // namespace

EKVStatus VLK4VirtualDeviceInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    uint32_t type = 0;
    VLK4RootGetDeviceInfo(root, &type, nullptr);
    if (type != VLK4_DeviceType_Virtual)
    {
        return VLK4_STATUS_SUCCESS;
    }
    auto* module = static_cast<VLK4VirtualDeviceModule*>(VLK4Allocate(sizeof(VLK4VirtualDeviceModule)));
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    std::memset(module, 0, sizeof(*module));
    module->root = root;
    VLK4RootGetDispatch(root, &module->dispatch);
    VLK4RootGetRegister(root, &module->registerObject);
    VLK4RootGetDeviceFeatures(root, &module->features);
    const _VLK4DispatchHandler rootState = {VLK4VirtualDeviceRootState, module};
    const _VLK4DispatchHandler hardwareState = {VLK4VirtualDeviceHardwareState, module};
    VLK4DispatchConnect(module->dispatch, VLK4_MessageType_RootState, &rootState, &module->previousRootState);
    VLK4DispatchConnect(module->dispatch, VLK4_MessageType_HardwareState, &hardwareState,
                        &module->previousHardwareState);
    return VLK4_STATUS_SUCCESS;
}
