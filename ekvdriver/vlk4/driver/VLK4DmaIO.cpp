#include "ekvdriver/vlk4/driver/VLK4DmaIO.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceSupport.h"
#include "ekvdriver/vlk4/driver/VLK4Dispatch.h"
#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"

#include <cstring>

namespace
{
// While the engines are released, a transfer that still waits for one looks again this often.
constexpr uint32_t kReleaseWait = 100000; // microseconds

struct VLK4DmaGroup
{
    VLK4DmaEngineEnumerator enumerator;
    uint32_t first; // index of its first engine item
    uint32_t count;
};

struct VLK4DmaIOModule
{
    VLK4Root* root;
    VLK4Dispatch* dispatch;
    _VLK4DispatchHandler previousRootState;
    _VLK4DispatchHandler previousHardwareState;
    _VLK4DispatchHandler previousInterrupt;
    _VLK4DispatchHandler previousTransfer;
    _VLK4DispatchHandler previousInfo;
    uint32_t groupCount;
    VLK4DmaGroup groups[cVLK4DmaGroupCount];
    _VLK4DmaEngineItem items[cVLK4DmaEngineCount];
    uint32_t engineCount;
    uint8_t configured;
    uint8_t ready; // transfers are served
    // Guards the engine table against the service pass, which runs in primary interrupt context.
    VLK4SpinLock* lock;
    // Signalled whenever an engine is given back or a waiting transfer gives up: whoever waits for an
    // engine, or for the waiters to leave, looks again.
    VLK4Event* released;
    uint32_t waiting; // transfers waiting for an engine
};

void VLK4DmaIOFree(VLK4DmaIOModule* module)
{
    VLK4EventClose(module->released);
    VLK4SpinLockClose(module->lock);
    VLK4Free(module);
}

_VLK4DmaEngineItem* FindItem(VLK4DmaIOModule* module, uint64_t group, uint64_t engine)
{
    if (group >= module->groupCount || engine >= module->groups[group].count)
    {
        return nullptr;
    }
    return &module->items[module->groups[group].first + engine];
}

uint64_t Remaining(uint64_t deadline)
{
    const uint64_t now = VLK4GetSystemTime();
    if (now >= deadline)
    {
        return 0;
    }
    const uint64_t remaining = deadline - now;
    return remaining > 0xFFFFFFFFu ? 0xFFFFFFFFu : remaining;
}

// Takes the engine's exclusion. The transfer that holds it sleeps on the command gate until its
// completion, which only the work loop can deliver, so this wait must not hold the gate either: it
// sleeps on the gate and looks again whenever an engine is given back. A transfer that finds the engines
// released gives up with -9 (and is not served).
EKVStatus VLK4DmaIOTakeEngine(VLK4DmaIOModule* module, _VLK4DmaEngineItem* item, bool transfer)
{
    const uint64_t deadline = VLK4GetSystemTime() + item->exclusionTimeout;
    EKVStatus result = VLK4_STATUS_FAILED;
    module->waiting++;
    for (;;)
    {
        if (transfer && !module->ready)
        {
            result = VLK4_STATUS_NOT_RUNNING;
            break;
        }
        if (VLK4SemaphoreDown(item->exclusion, 0) == VLK4_STATUS_SUCCESS)
        {
            result = VLK4_STATUS_SUCCESS;
            break;
        }
        // Releasing the engines does not give up: a transfer always ends within its completion limit.
        const uint64_t remaining = transfer ? Remaining(deadline) : kReleaseWait;
        if (remaining == 0)
        {
            result = VLK4_STATUS_TIMEOUT;
            break;
        }
        const EKVStatus wait = VLK4EventWaitForSignal(module->released, static_cast<uint32_t>(remaining));
        if (wait == VLK4_STATUS_FAILED)
        {
            // Not on the gate: nothing there gives the engine back, so wait for the engine itself.
            result = VLK4SemaphoreDown(item->exclusion, static_cast<uint32_t>(remaining));
            if (result == VLK4_STATUS_SUCCESS || transfer)
            {
                break;
            }
        }
    }
    module->waiting--;
    if (result != VLK4_STATUS_SUCCESS)
    {
        VLK4EventSignal(module->released);
    }
    return result;
}

void VLK4DmaIOGiveEngine(VLK4DmaIOModule* module, _VLK4DmaEngineItem* item)
{
    VLK4SemaphoreUp(item->exclusion);
    VLK4EventSignal(module->released);
}

EKVStatus VLK4DmaIOConfigureEngines(VLK4DmaIOModule* module)
{
    uint32_t engines = 0;
    uint32_t groups = 0;
    for (uint32_t e = 0; e < cVLK4DmaEngineEnumeratorCount && engines < cVLK4DmaEngineCount; e++)
    {
        VLK4DmaEngineEnumerator enumerator = nullptr;
        if (VLK4RootGetDmaEngineEnumerator(module->root, e, &enumerator) != VLK4_STATUS_SUCCESS ||
            enumerator == nullptr)
        {
            break;
        }
        uint32_t count = 0;
        const EKVStatus status =
            enumerator(module->root, &module->items[engines], cVLK4DmaEngineCount - engines, &count);
        if (status > 0 && count > 0)
        {
            module->groups[groups++] = VLK4DmaGroup{enumerator, engines, count};
            engines += count;
        }
    }
    VLK4SpinLockAcquire(module->lock, "VLK4DmaIOConfigureEngines");
    module->groupCount = groups;
    module->engineCount = engines;
    VLK4SpinLockRelease(module->lock);
    module->ready = 1;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DmaIOReleaseEngines(VLK4DmaIOModule* module)
{
    // No new transfer is served; those waiting for an engine look again and leave.
    module->ready = 0;
    VLK4EventSignal(module->released);
    // No engine goes while a transfer on it still runs.
    for (uint32_t i = 0; i < module->engineCount; i++)
    {
        if (module->items[i].exclusion != nullptr)
        {
            VLK4DmaIOTakeEngine(module, &module->items[i], false);
        }
    }
    while (module->waiting > 0)
    {
        if (VLK4EventWaitForSignal(module->released, kReleaseWait) == VLK4_STATUS_FAILED)
        {
            VLK4Sleep(1000);
        }
    }

    VLK4DmaGroup groups[cVLK4DmaGroupCount];
    std::memcpy(groups, module->groups, sizeof(groups));
    const uint32_t groupCount = module->groupCount;
    VLK4SpinLockAcquire(module->lock, "VLK4DmaIOReleaseEngines");
    module->groupCount = 0;
    module->engineCount = 0;
    VLK4SpinLockRelease(module->lock);

    for (uint32_t g = 0; g < groupCount; g++)
    {
        uint32_t count = groups[g].count;
        groups[g].enumerator(module->root, &module->items[groups[g].first], 0, &count);
    }
    std::memset(module->groups, 0, sizeof(module->groups));
    std::memset(module->items, 0, sizeof(module->items));
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DmaIORootState(VLK4DmaIOModule* module, _VLK4MessageHeader* message)
{
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    if ((message->flags & VLK4_StateFlag_After) && change->secondState == VLK4_RootState_Closing)
    {
        // The hardware normally stopped first; engines still held are given back all the same.
        if (module->configured)
        {
            VLK4DmaIOReleaseEngines(module);
        }
        VLK4DmaIOFree(module);
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DmaIOHardwareState(VLK4DmaIOModule* module, _VLK4MessageHeader* message)
{
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    if ((message->flags & VLK4_StateFlag_After) && change->secondState == VLK4_HardwareState_Running &&
        !module->configured)
    {
        status = VLK4DmaIOConfigureEngines(module);
        module->configured = 1;
    }
    else if ((message->flags & VLK4_StateFlag_Before) &&
             (change->secondState == VLK4_HardwareState_Stopped ||
              change->secondState == VLK4_HardwareState_Configuring) &&
             module->configured)
    {
        status = VLK4DmaIOReleaseEngines(module);
        module->configured = 0;
    }
    return status;
}

// Primary interrupt context: acknowledges the engines whose sources fired and asks for the deferred pass.
void VLK4DmaIOInterruptService(VLK4DmaIOModule* module, _VLK4InterruptMessage* message)
{
    VLK4SpinLockAcquire(module->lock, "VLK4DmaIOInterruptService");
    for (uint32_t i = 0; i < module->engineCount; i++)
    {
        _VLK4DmaEngineItem& item = module->items[i];
        if ((item.sourceMask & message->sourceMask) != 0)
        {
            if (item.interrupt != nullptr)
            {
                item.interrupt(item.engine);
            }
            message->result |= VLK4_InterruptResult_Deferred;
        }
    }
    VLK4SpinLockRelease(module->lock);
}

// On the work loop, holding the gate, as every change of the engine table does.
void VLK4DmaIOInterruptDpc(VLK4DmaIOModule* module, _VLK4InterruptMessage* message)
{
    for (uint32_t i = 0; i < module->engineCount; i++)
    {
        _VLK4DmaEngineItem& item = module->items[i];
        if ((item.sourceMask & message->sourceMask) != 0 && item.deferred != nullptr)
        {
            item.deferred(item.engine);
        }
    }
}

EKVStatus VLK4DmaIOInterrupt(VLK4DmaIOModule* module, _VLK4MessageHeader* message)
{
    auto* interrupt = reinterpret_cast<_VLK4InterruptMessage*>(message);
    if (message->flags & VLK4_InterruptFlag_Service)
    {
        VLK4DmaIOInterruptService(module, interrupt);
    }
    if (message->flags & VLK4_InterruptFlag_Deferred)
    {
        VLK4DmaIOInterruptDpc(module, interrupt);
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DmaIODmaTransfer(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4DmaIOModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    if (!module->ready)
    {
        // Not served: the status stays as sent.
        return VLK4_STATUS_NOT_RUNNING;
    }
    const EKVStatus forwarded =
        VLK4DeviceForward(message, &module->previousTransfer, VLK4_MessageType_DmaTransfer);
    if (forwarded != VLK4_STATUS_SUCCESS)
    {
        return forwarded;
    }
    auto* transfer = reinterpret_cast<_VLK4DmaTransferMessage*>(message);
    _VLK4DmaEngineItem* item = FindItem(module, transfer->group, transfer->engine);
    if (item == nullptr)
    {
        VLK4DispatchSetStatus(message, VLK4_STATUS_OUT_OF_RANGE);
        return VLK4_STATUS_SUCCESS;
    }
    const EKVStatus taken = VLK4DmaIOTakeEngine(module, item, true);
    if (taken == VLK4_STATUS_NOT_RUNNING)
    {
        return VLK4_STATUS_SUCCESS;
    }
    if (taken != VLK4_STATUS_SUCCESS)
    {
        VLK4DispatchSetStatus(message,
                              taken == VLK4_STATUS_TIMEOUT ? VLK4_STATUS_TIMEOUT : VLK4_STATUS_FAILED);
        return VLK4_STATUS_SUCCESS;
    }
    const EKVStatus status =
        item->transfer != nullptr ? item->transfer(item->engine, transfer) : VLK4_STATUS_SUCCESS;
    VLK4DmaIOGiveEngine(module, item);
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DmaIODmaInfo(VLK4DmaIOModule* module, _VLK4MessageHeader* message)
{
    auto* info = reinterpret_cast<_VLK4DmaInfoMessage*>(message);
    _VLK4DmaEngineItem* item = FindItem(module, info->group, info->engine);
    EKVStatus status = VLK4_STATUS_OUT_OF_RANGE;
    if (item != nullptr)
    {
        status = item->info != nullptr ? item->info(item->engine, info) : VLK4_STATUS_FAILED;
    }
    return status;
}

constexpr VLK4DispatchConnection<VLK4DmaIOModule> kConnections[] = {
    VLK4DeviceStepConnection<VLK4_MessageType_RootState, &VLK4DmaIOModule::previousRootState,
                             VLK4DmaIORootState>,
    VLK4DeviceStepConnection<VLK4_MessageType_HardwareState, &VLK4DmaIOModule::previousHardwareState,
                             VLK4DmaIOHardwareState>,
    VLK4DeviceStepConnection<VLK4_MessageType_Interrupt, &VLK4DmaIOModule::previousInterrupt,
                             VLK4DmaIOInterrupt>,
    {VLK4_MessageType_DmaTransfer, VLK4DmaIODmaTransfer, &VLK4DmaIOModule::previousTransfer},
    VLK4DeviceStepConnection<VLK4_MessageType_DmaInfo, &VLK4DmaIOModule::previousInfo, VLK4DmaIODmaInfo>,
};
} // namespace

EKVStatus VLK4DmaIOInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    auto* module = static_cast<VLK4DmaIOModule*>(VLK4Allocate(sizeof(VLK4DmaIOModule)));
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    std::memset(module, 0, sizeof(*module));
    module->root = root;
    module->lock = VLK4SpinLockOpen();
    module->released = VLK4EventOpen();
    if (module->lock == nullptr || module->released == nullptr ||
        VLK4RootGetDispatch(root, &module->dispatch) != VLK4_STATUS_SUCCESS || module->dispatch == nullptr)
    {
        VLK4DmaIOFree(module);
        return VLK4_STATUS_FAILED;
    }
    VLK4DispatchConnectAll(module->dispatch, module, kConnections);
    return VLK4_STATUS_SUCCESS;
}
