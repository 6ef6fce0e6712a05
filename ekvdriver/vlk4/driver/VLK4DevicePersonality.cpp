/*
 * Turns a constant table of steps and values into a working part of the driver's message chain.
 * VLK4DeviceInitializePersonality allocates a module for a matching device, fills in the root's
 * objects and connects the handlers, with the module as their context. A handler passes its
 * message down the chain first, then runs the personality's step and stores the step's status in
 * the message. The other functions are building blocks for those steps. Many read the module's
 * feature lookup, so VLK4DeviceLoadTable, which VLK4DeviceRootRuns calls, has to run before them.
 */
#include "ekvdriver/vlk4/driver/VLK4DevicePersonality.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4NwlDmaEnum.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "vlk4/device/VLK4FeatureTable.h"

namespace
{
// The module of a handler's context once the rest of the chain succeeded for a message of the type and its
// size; otherwise null, and *result is what the handler returns.
VLK4DeviceModule* Forwarded(_VLK4MessageHeader* message, void* context, VLK4DeviceHandler handler,
                            uint32_t type, EKVStatus* result)
{
    auto* module = static_cast<VLK4DeviceModule*>(context);
    // Without a module the message cannot be forwarded either, because the previous handler is
    // stored in the module.
    if (module == nullptr)
    {
        *result = VLK4_STATUS_FAILED;
        return nullptr;
    }
    *result = VLK4DeviceForward(message, &module->previous[handler], type);
    // Anything but success ends the handler here, other positive statuses included. A non-null
    // result also means that VLK4DeviceForward has checked the message type, which the callers'
    // casts of the message rely on.
    return *result == VLK4_STATUS_SUCCESS ? module : nullptr;
}

EKVStatus VLK4DeviceStateHandler(_VLK4MessageHeader* message, void* context, VLK4DeviceHandler handler,
                                 uint32_t type)
{
    EKVStatus result = VLK4_STATUS_SUCCESS;
    VLK4DeviceModule* module = Forwarded(message, context, handler, type, &result);
    if (module == nullptr)
    {
        return result;
    }
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    const bool before = (message->flags & VLK4_StateFlag_Before) != 0;
    const bool after = (message->flags & VLK4_StateFlag_After) != 0;
    const VLK4DeviceStateStep step = handler == VLK4DeviceHandler_RootState
                                         ? module->personality->rootState
                                         : module->personality->hardwareState;
    // The step runs for messages before and after the change alike; it gets both flags and decides
    // which of them it acts on.
    EKVStatus status = step != nullptr ? step(module, change, before, after) : VLK4_STATUS_SUCCESS;
    // The table-placed windows go with the hardware; the next register-map messages map the new ones.
    if (handler == VLK4DeviceHandler_HardwareState && after &&
        change->secondState == VLK4_HardwareState_Stopped &&
        module->personality->registerMap == VLK4DeviceMapTableWindows)
    {
        // Comes after the step, so that a hardware-state step handling the stop still finds its
        // windows mapped. When no window was mapped, the step's status comes back unchanged.
        status = VLK4DeviceUnmapWindows(module->registerObject, &module->windows, status);
    }
    if (handler == VLK4DeviceHandler_RootState && after && change->secondState == VLK4_RootState_Closing)
    {
        // VLK4DeviceClose sets the message status itself and frees the module, so the handler
        // leaves at once; nothing after this call may read the module.
        return VLK4DeviceClose(message, module->root, module);
    }
    // A failing step is reported in the message while the handler returns success: the return
    // value speaks for the chain, the message status for the step.
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceRootState(_VLK4MessageHeader* message, void* context)
{
    return VLK4DeviceStateHandler(message, context, VLK4DeviceHandler_RootState, VLK4_MessageType_RootState);
}

EKVStatus VLK4DeviceHardwareState(_VLK4MessageHeader* message, void* context)
{
    return VLK4DeviceStateHandler(message, context, VLK4DeviceHandler_HardwareState,
                                  VLK4_MessageType_HardwareState);
}

EKVStatus VLK4DeviceRegisterMap(_VLK4MessageHeader* message, void* context)
{
    EKVStatus result = VLK4_STATUS_SUCCESS;
    VLK4DeviceModule* module =
        Forwarded(message, context, VLK4DeviceHandler_RegisterMap, VLK4_MessageType_RegisterMap, &result);
    if (module == nullptr)
    {
        return result;
    }
    // The step needs no null check, because Handles lets this handler be connected only for a
    // personality that has one.
    const EKVStatus status =
        module->personality->registerMap(module, reinterpret_cast<const _VLK4RegisterMapMessage*>(message));
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceInterruptHandler(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4DeviceModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    // Bypasses Forwarded because VLK4DeviceInterrupt forwards the message itself; using both would
    // send it down the chain twice.
    return VLK4DeviceInterrupt(message, module, &module->previous[VLK4DeviceHandler_Interrupt],
                               module->personality->interrupt);
}

struct VLK4DeviceConnection
{
    uint32_t type;
    VLK4DispatchFunction function;
    VLK4DeviceHandler handler;
};

// The slot in each row must be the one its function forwards through: connecting fills
// previous[handler], and the function later reads that same entry.
constexpr VLK4DeviceConnection kConnections[] = {
    {VLK4_MessageType_RootState, VLK4DeviceRootState, VLK4DeviceHandler_RootState},
    {VLK4_MessageType_HardwareState, VLK4DeviceHardwareState, VLK4DeviceHandler_HardwareState},
    {VLK4_MessageType_RegisterMap, VLK4DeviceRegisterMap, VLK4DeviceHandler_RegisterMap},
    {VLK4_MessageType_Interrupt, VLK4DeviceInterruptHandler, VLK4DeviceHandler_Interrupt},
};

bool Handles(const VLK4DevicePersonality* personality, VLK4DeviceHandler handler)
{
    switch (handler)
    {
    case VLK4DeviceHandler_RegisterMap:
        return personality->registerMap != nullptr;
    case VLK4DeviceHandler_Interrupt:
        return personality->interrupt != nullptr;
    default:
        return true;
    }
}
} // namespace

int64_t VLK4DeviceFeature(VLK4DeviceModule* module, uint32_t feature, uint32_t index)
{
    return VLK4DeviceFeaturesQueryInteger(module->features, feature, index);
}

void VLK4DeviceLoadTable(VLK4DeviceModule* module, int32_t revision)
{
    // Clearing first keeps entries of an earlier revision from remaining. Values already derived
    // from the old tables, such as the interrupt registers and the time counter, stay as they are
    // until their setup functions run again.
    VLK4DeviceFeaturesClear(module->features);
    VLK4DeviceFeaturesAddTable(module->features, module->personality->featureTable, revision);
}

EKVStatus VLK4DeviceEnableInterrupts(void* context)
{
    auto* module = static_cast<VLK4DeviceModule*>(context);
    // Both registers are 0 in a fresh module, so they have to be set, for instance by
    // VLK4DeviceSetInterruptRegisters, before an enabling message arrives; otherwise the writes go
    // to register 0.
    return VLK4DeviceInterruptEnable(module->registerObject, module->interruptEnable,
                                     module->personality->interruptEnableBits, module->dmaCommon);
}

EKVStatus VLK4DeviceDisableInterrupts(void* context)
{
    auto* module = static_cast<VLK4DeviceModule*>(context);
    return VLK4DeviceInterruptDisable(module->registerObject, module->interruptEnable, module->dmaCommon);
}

void VLK4DeviceRegisterTimes(VLK4DeviceModule* module)
{
    // The counter is filled in before its address is handed to the root. It lies inside the
    // module, which is why VLK4DeviceClose unregisters the times before it frees the memory.
    VLK4DeviceTimeSetup(module->features, module->registerObject, &module->time);
    VLK4RootRegisterDeviceTime(module->root, VLK4DeviceTimeRead, &module->time);
    VLK4RootRegisterSystemTime(module->root, VLK4DeviceSystemTime, module);
}

EKVStatus VLK4DeviceAcknowledgeInterrupt(VLK4DeviceModule* module, bool zeroIsForeign, uint32_t* status)
{
    constexpr uint32_t kAllBits = 0xFFFFFFFFu;
    *status = 0;
    const EKVStatus result =
        VLK4RegisterRead(module->registerObject, module->interruptStatus, status, kAllBits, 0);
    // A successful result does not prove that anything was acknowledged: the two special readings
    // return the read's own success without a write, so the caller has to look at *status too.
    if (result <= 0 || *status == kAllBits || (zeroIsForeign && *status == 0))
    {
        return result;
    }
    // Writes back just the bits that were read. A status of 0x5 is acknowledged with 0x5, so a
    // source raised after the read is not part of the written value.
    return VLK4RegisterWrite(module->registerObject, module->interruptStatus, *status, kAllBits, 0);
}

EKVStatus VLK4DeviceFinishInterrupt(VLK4DeviceModule* module, _VLK4InterruptMessage* message, uint64_t mask,
                                    bool readDma, bool pendingOnly)
{
    constexpr uint32_t kAllBits = 0xFFFFFFFFu;
    constexpr uint32_t kDmaCommonPending = 0x4;
    if (readDma)
    {
        uint32_t common = 0;
        const EKVStatus result =
            VLK4RegisterRead(module->registerObject, module->dmaCommon, &common, kAllBits, 0);
        // Leaves before the mask is handed on, so after a failed read neither the message nor the
        // interrupt times have changed.
        if (result <= 0)
        {
            return result;
        }
        // With pendingOnly, a common value of 0x10004 has the pending bit 0x4 and bit 16, which
        // adds the source of engine 0; 0x10000 alone adds nothing.
        if (!pendingOnly || (common & kDmaCommonPending))
        {
            mask |= VLK4DeviceDmaSources(&module->sources, common);
        }
    }
    // Merged with OR, because the rest of the chain ran first and may have put sources in the
    // message. The interrupt times get this step's mask alone.
    message->sourceMask |= mask;
    VLK4RootIncrementInterruptTime(module->root, mask);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceAddMemory(VLK4DeviceModule* module, uint32_t* block, uint32_t count, uint32_t feature)
{
    // Without the feature the block would land on register 0, over the board's own registers.
    if (!VLK4DeviceFeaturesQueryExist(module->features, feature))
    {
        return VLK4_STATUS_FAILED;
    }
    return VLK4RegisterAddMap(module->registerObject, nullptr, block, count,
                              static_cast<uint32_t>(VLK4DeviceFeature(module, feature)),
                              VLK4_RegisterMap_Memory);
}

EKVStatus VLK4DeviceAddVirtualBlocks(VLK4DeviceModule* module,
                                     uint32_t (*blocks)[cVLK4DeviceVirtualRegisters],
                                     const uint32_t* features, uint32_t count, uint8_t* added)
{
    EKVStatus status = VLK4_STATUS_SUCCESS;
    // Stops at the first block that fails, which leaves *added at 0. Once *added is set the loop
    // body is skipped and the initial success is returned, so a repeated call maps nothing again.
    for (uint32_t block = 0; block < count && !*added && status > 0; block++)
    {
        status = VLK4DeviceAddMemory(module, blocks[block], cVLK4DeviceVirtualRegisters, features[block]);
    }
    *added = *added || status > 0;
    return status;
}

bool VLK4DeviceRootRuns(VLK4DeviceModule* module, const _VLK4StateMessage* change, bool after)
{
    if (!after || change->secondState != VLK4_RootState_Running)
    {
        return false;
    }
    // This is more than a test: a second call for the same message would load the table and add
    // the enumerator again. Features may be queried once it has returned true.
    VLK4DeviceLoadTable(module, 0);
    VLK4RootAddDmaEngineEnumerator(module->root, VLK4NwlDmaEngineEnumerator);
    return true;
}

void VLK4DeviceSetInterruptRegisters(VLK4DeviceModule* module, uint32_t controlFeature)
{
    // With a video base of 0x4000 and a control widget of 0x50, the enable register is 0x4050 and
    // the status register 0x4051. A feature that the tables do not name counts as 0 in these sums.
    module->interruptEnable =
        static_cast<uint32_t>(VLK4DeviceFeature(module, VLK4_Feature_VideoRegisterBase) +
                              VLK4DeviceFeature(module, controlFeature));
    module->interruptStatus = module->interruptEnable + 1;
    module->dmaCommon = static_cast<uint32_t>(VLK4DeviceFeature(module, VLK4_Feature_NwlCommonWidget) +
                                              VLK4DeviceFeature(module, VLK4_Feature_NwlRegisterBase));
}

EKVStatus VLK4DeviceRootStateNeedsVirtualRegisters(VLK4DeviceModule* module, const _VLK4StateMessage* change,
                                                   bool, bool after)
{
    // Has to come before the query below, which looks at the tables that this call loads.
    if (!VLK4DeviceRootRuns(module, change, after))
    {
        return VLK4_STATUS_SUCCESS;
    }
    return VLK4DeviceFeaturesQueryExist(module->features, VLK4_Feature_VirtualRegisterBase)
               ? VLK4_STATUS_SUCCESS
               : VLK4_STATUS_FAILED;
}

EKVStatus VLK4DeviceAcknowledgeDmaCommon(VLK4DeviceModule* module)
{
    constexpr uint32_t kAcknowledge = 0x20;
    constexpr uint32_t kAcknowledgeShift = 5;
    // The value 1 shifted by 5 is 0x20, exactly the bit the mask selects, so the write is aimed at
    // the acknowledge bit alone.
    return VLK4RegisterWrite(module->registerObject, module->dmaCommon, 1, kAcknowledge, kAcknowledgeShift);
}

EKVStatus VLK4DeviceClaimSharedInterrupt(VLK4DeviceModule* module, uint32_t* status, bool* claimed)
{
    constexpr uint32_t kAllBits = 0xFFFFFFFFu;
    *claimed = false;
    EKVStatus result = VLK4DeviceAcknowledgeInterrupt(module, true, status);
    if (result <= 0)
    {
        return result;
    }
    if (*status == 0)
    {
        // Not this device's interrupt.
        return VLK4_STATUS_SUCCESS;
    }
    // The acknowledging call treats all ones as a successful read without a write, so the failure
    // is raised here, before the DMA common register is written.
    if (*status == kAllBits)
    {
        return VLK4_STATUS_FAILED;
    }
    // Reached only when the status names this device. The claim needs both acknowledgements, so a
    // failure here leaves *claimed false.
    result = VLK4DeviceAcknowledgeDmaCommon(module);
    *claimed = result > 0;
    return result;
}

EKVStatus VLK4DeviceMapTableWindows(VLK4DeviceModule* module, const _VLK4RegisterMapMessage* map)
{
    const VLK4DevicePersonality* personality = module->personality;
    // Built for each message from the features loaded at that moment. Entry 0 is the DMA block's
    // window and entry 1 the video block's, selected by the message's index; features not yet
    // loaded would place both at register 0.
    const VLK4DeviceWindowLayout layout = {
        {static_cast<uint32_t>(VLK4DeviceFeature(module, VLK4_Feature_NwlRegisterBase)),
         static_cast<uint32_t>(VLK4DeviceFeature(module, VLK4_Feature_VideoRegisterBase))},
        {personality->windowTestRegister[0], personality->windowTestRegister[1]},
        personality->windowsTested,
    };
    return VLK4DeviceMapWindow(module->registerObject, map, &layout, &module->windows);
}

EKVStatus VLK4DeviceInitializePersonality(VLK4Root* root, const VLK4DevicePersonality* personality)
{
    void* memory = nullptr;
    const EKVStatus status =
        VLK4DeviceAllocateModule(root, personality->deviceType, personality->moduleSize, &memory);
    // Tests the pointer and not the status, since another device type gives success with no
    // module.
    if (memory == nullptr)
    {
        return status;
    }
    auto* module = static_cast<VLK4DeviceModule*>(memory);
    // The module keeps the pointer, so the personality has to outlive it. Its moduleSize must
    // cover at least a VLK4DeviceModule, which the cast above expects at the start of the memory.
    module->personality = personality;
    module->root = root;
    VLK4RootGetDispatch(root, &module->dispatch);
    VLK4RootGetRegister(root, &module->registerObject);
    VLK4RootGetDeviceFeatures(root, &module->features);
    for (const VLK4DeviceConnection& connection : kConnections)
    {
        if (Handles(personality, connection.handler))
        {
            const _VLK4DispatchHandler handler = {connection.function, module};
            // Connecting comes last because the handlers read the module's fields as soon as
            // messages arrive. The call also fills the slot that forwarding uses later.
            VLK4DispatchConnect(module->dispatch, connection.type, &handler,
                                &module->previous[connection.handler]);
        }
    }
    return VLK4_STATUS_SUCCESS;
}
