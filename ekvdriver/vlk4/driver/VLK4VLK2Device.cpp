#include "ekvdriver/vlk4/driver/VLK4VLK2Device.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceSupport.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "vlk4/device/VLK4DeviceType.h"

#include <cstring>

namespace
{
// The VLK2 board has no feature table: its registers start at 0, and a block of memory at register
// 10000 keeps what its blocks store.
constexpr uint32_t kMemoryRegisters = 2048;
constexpr uint32_t kMemoryFirstRegister = 10000;

struct VLK4VLK2DeviceModule
{
    VLK4Root* root;
    VLK4Dispatch* dispatch;
    VLK4Register* registerObject;
    _VLK4DispatchHandler previousRootState;
    _VLK4DispatchHandler previousHardwareState;
    _VLK4DispatchHandler previousRegisterMap;
    uint32_t windowMap;
    uint8_t windowAdded;
    uint8_t memoryAdded;
    uint32_t memoryBlock[kMemoryRegisters];
};

EKVStatus VLK4VLK2DeviceRootState(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4VLK2DeviceModule*>(context);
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
    VLK4DispatchSetStatus(message, VLK4_STATUS_SUCCESS);
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    if ((message->flags & VLK4_StateFlag_After) && change->secondState == VLK4_RootState_Closing)
    {
        VLK4Free(module);
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4VLK2DeviceHardwareState(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4VLK2DeviceModule*>(context);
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
    EKVStatus status = VLK4_STATUS_SUCCESS;
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    // The window goes with the hardware, so that the next register-map message maps the new one.
    if ((message->flags & VLK4_StateFlag_After) && change->secondState == VLK4_HardwareState_Stopped &&
        module->windowAdded)
    {
        status = VLK4RegisterSetMap(module->registerObject, module->windowMap, nullptr, 0, 0, 0);
        module->windowAdded = 0;
    }
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4VLK2DeviceRegisterMap(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4VLK2DeviceModule*>(context);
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
    EKVStatus status = VLK4_STATUS_SUCCESS;
    if (map->index == 0 && !module->windowAdded)
    {
        status = VLK4RegisterAddMap(module->registerObject, &module->windowMap,
                                    reinterpret_cast<void*>(map->address),
                                    static_cast<uint32_t>(map->length / 4), 0, VLK4_RegisterMap_Device);
        module->windowAdded = status > 0;
        if (status > 0 && !module->memoryAdded)
        {
            status = VLK4RegisterAddMap(module->registerObject, nullptr, module->memoryBlock,
                                        kMemoryRegisters, kMemoryFirstRegister, VLK4_RegisterMap_Memory);
            module->memoryAdded = status > 0;
        }
    }
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}
} // namespace

EKVStatus VLK4VLK2DeviceInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    uint32_t type = 0;
    VLK4RootGetDeviceInfo(root, &type, nullptr);
    if (type != VLK4_DeviceType_VLK2)
    {
        return VLK4_STATUS_SUCCESS;
    }
    auto* module = static_cast<VLK4VLK2DeviceModule*>(VLK4Allocate(sizeof(VLK4VLK2DeviceModule)));
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    std::memset(module, 0, sizeof(*module));
    module->root = root;
    VLK4RootGetDispatch(root, &module->dispatch);
    VLK4RootGetRegister(root, &module->registerObject);
    const _VLK4DispatchHandler rootState = {VLK4VLK2DeviceRootState, module};
    const _VLK4DispatchHandler hardwareState = {VLK4VLK2DeviceHardwareState, module};
    const _VLK4DispatchHandler registerMap = {VLK4VLK2DeviceRegisterMap, module};
    VLK4DispatchConnect(module->dispatch, VLK4_MessageType_RootState, &rootState, &module->previousRootState);
    VLK4DispatchConnect(module->dispatch, VLK4_MessageType_HardwareState, &hardwareState,
                        &module->previousHardwareState);
    VLK4DispatchConnect(module->dispatch, VLK4_MessageType_RegisterMap, &registerMap,
                        &module->previousRegisterMap);
    return VLK4_STATUS_SUCCESS;
}
