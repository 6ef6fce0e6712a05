/*
 * Fans device interrupts out to targets that programs open, wait on and signal by message. The
 * service pass asks for a deferred pass when a fired source is in the wanted mask; the deferred
 * pass adds the sources to every open target, signals those whose wait mask matches and works out
 * the wanted mask again. A waiter sets its mask under the module's spin lock, sleeps without it
 * and then collects what fired. That one lock guards the targets, while their events are signalled
 * outside it.
 */
#include "ekvdriver/vlk4/driver/VLK4InterruptIO.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceSupport.h"
#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include <atomic>
#include <bit>
#include <cstring>

namespace
{
std::atomic<VLK4InterruptIOWaitHook> gWaitHook{nullptr};
std::atomic<void*> gWaitHookContext{nullptr};

// VLK4InterruptIOSignal handles these together, since one message may carry several of them.
constexpr uint64_t kSignalCommands =
    VLK4_InterruptIO_Wake | VLK4_InterruptIO_Set | VLK4_InterruptIO_Clear | VLK4_InterruptIO_Extra;
constexpr uint64_t kUserStateRelease = 0x1;
constexpr uint64_t kUserStateClosed = 2;
// The history reply starts at the flags word.
constexpr size_t kHistoryOffset = offsetof(_VLK4MessageHeader, flags);

// What one program wants to hear about and what has fired for it. The event stays with the entry
// from one owner to the next and is closed only when the module is freed.
struct VLK4InterruptTarget
{
    uint64_t owner1;
    uint64_t owner2; // non-zero: in use
    uint64_t fired;  // sources seen since the owner last collected them
    // Kept after a wait returns, so later passes go on signalling the event for these sources.
    uint64_t waitMask;
    uint64_t extraMask; // sources the owner wants counted without waiting for them
    // Copied, together with the two times, from a deferred pass that found an awaited source
    // fired; other passes leave them as they were.
    uint64_t counts[cVLK4InterruptSourceCount];
    uint64_t deviceTime;
    uint64_t systemTime;
    VLK4Event* event;
};

struct VLK4InterruptIOModule
{
    VLK4Root* root;
    VLK4Dispatch* dispatch;
    _VLK4DispatchHandler previousRootState;
    _VLK4DispatchHandler previousHardwareState;
    _VLK4DispatchHandler previousInterrupt;
    _VLK4DispatchHandler previousTarget;
    _VLK4DispatchHandler previousHistory;
    _VLK4DispatchHandler previousUserState;
    // Reported by VLK4InterruptIOGetEnable; the service and deferred passes do not test it.
    uint8_t enable;
    // The counts come from the latest deferred pass; the times below are kept per source, from the
    // last pass in which that source fired. The history is made from these three arrays.
    uint64_t lastCounts[cVLK4InterruptSourceCount];
    uint64_t sourceDeviceTimes[cVLK4InterruptSourceCount];
    uint64_t sourceSystemTimes[cVLK4InterruptSourceCount];
    // Closing a target leaves this as it is; the next deferred pass computes it again from the
    // targets still open.
    uint64_t wanted; // every target's wait and extra masks
    VLK4InterruptTarget targets[cVLK4InterruptTargetCount];
    VLK4SpinLock* lock;
};

void VLK4InterruptIOFree(VLK4InterruptIOModule* module)
{
    for (VLK4InterruptTarget& target : module->targets)
    {
        if (target.event != nullptr)
        {
            VLK4EventClose(target.event);
        }
    }
    if (module->lock != nullptr)
    {
        VLK4SpinLockClose(module->lock);
    }
    VLK4Free(module);
}

void Lock(VLK4InterruptIOModule* module)
{
    VLK4SpinLockAcquire(module->lock, "VLK4InterruptIO");
}

void Unlock(VLK4InterruptIOModule* module)
{
    VLK4SpinLockRelease(module->lock);
}

// Forgets the target's owner and everything it collected. Called with the lock held.
void ClearTarget(VLK4InterruptTarget* target)
{
    // The event is left alone here: an open clears it afterwards, and a close signals it so that a
    // sleeper returns.
    target->owner1 = 0;
    target->owner2 = 0;
    target->fired = 0;
    target->waitMask = 0;
    // A target handed out again starts without its former owner's wishes.
    target->extraMask = 0;
    std::memset(target->counts, 0, sizeof(target->counts));
    target->deviceTime = 0;
    target->systemTime = 0;
}

// Hands the target's collected interrupts to the message and clears the fired mask. With the lock held.
void Collect(VLK4InterruptTarget* target, _VLK4InterruptIOMessage* message)
{
    message->firedMask = target->fired;
    // The message's sourceTimes field carries the target's counts, not times.
    std::memcpy(message->sourceTimes, target->counts, sizeof(message->sourceTimes));
    message->deviceTime = target->deviceTime;
    message->systemTime = target->systemTime;
    // Only the fired mask is cleared. The counts and times stay, so a second collect with no pass
    // in between gives the same ones with a mask of 0.
    target->fired = 0;
}

bool SameOwners(const VLK4InterruptTarget* target, const _VLK4MessageHeader* message)
{
    return target->owner1 == message->owner1 && target->owner2 == message->owner2;
}

// The target that the message names and owns, or the status that refuses it. Called with the lock held.
EKVStatus FindTarget(VLK4InterruptIOModule* module, const _VLK4InterruptIOMessage* message,
                     VLK4InterruptTarget** target)
{
    // The handle is used directly as an index, so 32 and above are refused first.
    if (message->handle >= cVLK4InterruptTargetCount)
    {
        return VLK4_STATUS_FAILED;
    }
    VLK4InterruptTarget* found = &module->targets[message->handle];
    if (!SameOwners(found, &message->header))
    {
        return VLK4_STATUS_NOT_OWNER;
    }
    *target = found;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptIOOpen(VLK4InterruptIOModule* module, _VLK4InterruptIOMessage* message)
{
    Lock(module);
    for (uint32_t handle = 1; handle < cVLK4InterruptTargetCount; handle++)
    {
        VLK4InterruptTarget* target = &module->targets[handle];
        // The lowest free handle is taken, so a handle that was just closed may soon belong to
        // another owner.
        if (target->owner2 == 0)
        {
            ClearTarget(target);
            target->owner1 = message->header.owner1;
            target->owner2 = message->header.owner2;
            target->waitMask = message->sourceMask;
            // Widened already at the open, so that a source firing before the first wait brings a
            // deferred pass and is kept in the fired mask.
            VLK4DeviceWantMore(&module->wanted, message->sourceMask);
            // Clears what the former owner's close may have left on the event.
            VLK4EventClear(target->event);
            message->handle = handle;
            Unlock(module);
            return VLK4_STATUS_SUCCESS;
        }
    }
    // All 31 targets are in use.
    Unlock(module);
    return VLK4_STATUS_FAILED;
}

EKVStatus VLK4InterruptIOClose(VLK4InterruptIOModule* module, _VLK4InterruptIOMessage* message)
{
    Lock(module);
    VLK4InterruptTarget* target = nullptr;
    const EKVStatus status = FindTarget(module, message, &target);
    if (status != VLK4_STATUS_SUCCESS)
    {
        Unlock(module);
        return status;
    }
    // The event belongs to the module and is not closed here, so the signal after the unlock still
    // has something to act on.
    ClearTarget(target);
    Unlock(module);
    // A thread still waiting on the target returns.
    VLK4EventSignal(target->event);
    return VLK4_STATUS_SUCCESS;
}

// Sets the wait mask, looks once for sources that have already fired and only then sleeps. The
// lock is let go before the sleep, because the deferred pass needs it to record what fired.
EKVStatus VLK4InterruptIOWait(VLK4InterruptIOModule* module, _VLK4InterruptIOMessage* message)
{
    Lock(module);
    VLK4InterruptTarget* target = nullptr;
    EKVStatus status = FindTarget(module, message, &target);
    if (status != VLK4_STATUS_SUCCESS)
    {
        Unlock(module);
        return status;
    }
    const bool clearFirst = (message->header.flags & VLK4_InterruptIO_Clear) != 0;
    // The new mask replaces the old one instead of adding to it.
    target->waitMask = message->sourceMask;
    VLK4DeviceWantMore(&module->wanted, message->sourceMask);
    if (clearFirst)
    {
        // Only what fires from now on ends the wait. The event is cleared with the fired mask, under the
        // lock, so that nothing a later pass signals is undone.
        target->fired &= ~message->sourceMask;
        VLK4EventClear(target->event);
    }
    // Noted because the target may be closed, and even opened by another owner, while the lock is
    // free. Comparing them after each gap keeps this wait from collecting somebody else's
    // interrupts.
    const uint64_t owner1 = target->owner1;
    const uint64_t owner2 = target->owner2;
    Unlock(module);

    const VLK4InterruptIOWaitHook hook = gWaitHook.load();
    if (hook != nullptr)
    {
        hook(gWaitHookContext.load());
    }

    // A pass (or a close) that landed since the lock was let go signalled nobody: the event is only a
    // wake-up for a sleeper. What it left in the target ends the wait at once.
    Lock(module);
    // The target was closed in the gap: the wait succeeds with nothing collected.
    if (target->owner1 != owner1 || target->owner2 != owner2)
    {
        Unlock(module);
        return VLK4_STATUS_SUCCESS;
    }
    // With fired 0x6 and wait mask 0x2 the test gives 0x2 and the wait ends here; the collect then
    // hands over all of 0x6, not just the awaited source.
    if (target->fired & target->waitMask)
    {
        // It fired since the owner last collected: no interrupt between two waits is lost.
        Collect(target, message);
        Unlock(module);
        return VLK4_STATUS_SUCCESS;
    }
    Unlock(module);

    status = VLK4EventWaitForSignal(target->event, static_cast<uint32_t>(message->timeout));

    Lock(module);
    // A target closed meanwhile gives nothing; one that timed out keeps what fired for the next wait.
    if (status == VLK4_STATUS_SUCCESS && target->owner1 == owner1 && target->owner2 == owner2)
    {
        // A wake command or stopping hardware also signals the event, so the mask handed over may
        // be 0: success alone does not mean that an awaited source fired.
        Collect(target, message);
    }
    Unlock(module);
    return status;
}

// Applies the one source mask to each command in the message, in the order set, clear, extra. With
// both set and clear the sources end up not fired, yet the event is still signalled if the set
// took effect.
EKVStatus VLK4InterruptIOSignal(VLK4InterruptIOModule* module, _VLK4InterruptIOMessage* message)
{
    Lock(module);
    VLK4InterruptTarget* target = nullptr;
    const EKVStatus status = FindTarget(module, message, &target);
    if (status != VLK4_STATUS_SUCCESS)
    {
        Unlock(module);
        return status;
    }
    const uint64_t flags = message->header.flags;
    const uint64_t mask = message->sourceMask;
    bool wake = (flags & VLK4_InterruptIO_Wake) != 0;
    // Set acts only if its mask shares a source with the wait mask, and then marks its whole mask
    // as fired. With wait mask 0x6, a mask of 0x3 shares 0x2, so 0x3 is added to the fired mask
    // and becomes the new wait mask; a mask of 0x8 changes nothing.
    if ((flags & VLK4_InterruptIO_Set) && (mask & target->waitMask))
    {
        target->fired |= mask;
        target->waitMask = mask;
        VLK4DeviceWantMore(&module->wanted, mask);
        wake = true;
    }
    if (flags & VLK4_InterruptIO_Clear)
    {
        // Cleared with the fired mask, under the lock, so that a pass landing after it is never undone.
        target->fired &= ~mask;
        target->waitMask = mask;
        VLK4DeviceWantMore(&module->wanted, mask);
        VLK4EventClear(target->event);
    }
    if (flags & VLK4_InterruptIO_Extra)
    {
        // These sources keep deferred passes coming, which record them as fired, but only the wait
        // mask decides whether the event is signalled.
        target->extraMask = mask;
        VLK4DeviceWantMore(&module->wanted, mask);
    }
    Unlock(module);
    if (wake)
    {
        VLK4EventSignal(target->event);
    }
    return VLK4_STATUS_SUCCESS;
}

// Collects without waiting. It clears the fired mask just as a wait does, so what is read here no
// longer ends a later wait.
EKVStatus VLK4InterruptIOState(VLK4InterruptIOModule* module, _VLK4InterruptIOMessage* message)
{
    Lock(module);
    VLK4InterruptTarget* target = nullptr;
    const EKVStatus status = FindTarget(module, message, &target);
    if (status == VLK4_STATUS_SUCCESS)
    {
        Collect(target, message);
    }
    Unlock(module);
    return status;
}

void VLK4InterruptIOUserClose(VLK4InterruptIOModule* module, const _VLK4MessageHeader* message)
{
    Lock(module);
    for (VLK4InterruptTarget& target : module->targets)
    {
        // Only owner2 is compared, unlike in SameOwners: every target under it is cleared,
        // whatever its owner1.
        if (target.owner2 != 0 && target.owner2 == message->owner2)
        {
            ClearTarget(&target);
            // The lock may be dropped in the middle of the loop because the targets are a fixed
            // array and each entry is tested only after the lock is taken again.
            Unlock(module);
            VLK4EventSignal(target.event);
            Lock(module);
        }
    }
    Unlock(module);
}

// Service pass, primary interrupt context: the deferred pass is wanted when a target waits for a source
// that fired.
EKVStatus VLK4InterruptIOService(VLK4InterruptIOModule* module, _VLK4InterruptMessage* message)
{
    // The mask is tested without taking the module's lock; going through the targets is left to
    // the deferred pass.
    if (VLK4DeviceWants(&module->wanted, message->sourceMask))
    {
        message->result |= VLK4_InterruptResult_Deferred;
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptIODpc(VLK4InterruptIOModule* module, _VLK4InterruptMessage* message)
{
    const uint64_t sources = message->sourceMask;
    Lock(module);
    // The counts of all sources are replaced, while the times below change only for the sources of
    // this pass.
    std::memcpy(module->lastCounts, message->sourceTimes, sizeof(module->lastCounts));
    // Each round drops the lowest set bit: 0x12 gives source 1, the remaining 0x10 gives source 4,
    // and 0 ends the loop.
    for (uint64_t bits = sources; bits != 0; bits &= bits - 1)
    {
        const auto source = static_cast<uint32_t>(std::countr_zero(bits));
        module->sourceDeviceTimes[source] = message->deviceTime;
        module->sourceSystemTimes[source] = message->systemTime;
    }
    uint64_t wanted = 0;
    for (VLK4InterruptTarget& target : module->targets)
    {
        if (target.owner2 == 0)
        {
            continue;
        }
        // Every open target records all the sources, wanted or not, so a later wait with another
        // mask can end at once on something that fired earlier.
        target.fired |= sources;
        wanted |= target.waitMask | target.extraMask;
        // This tests everything not yet collected, not just the sources of this pass, so a target
        // is signalled again and its counts are renewed on each pass until its owner collects or
        // clears.
        if (target.waitMask & target.fired)
        {
            std::memcpy(target.counts, message->sourceTimes, sizeof(target.counts));
            target.deviceTime = message->deviceTime;
            target.systemTime = message->systemTime;
            Unlock(module);
            VLK4EventSignal(target.event);
            Lock(module);
        }
    }
    VLK4DeviceWantOnly(&module->wanted, wanted);
    Unlock(module);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptIOHardwareState(VLK4InterruptIOModule* module, _VLK4MessageHeader* message)
{
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    // Acts on the notice that comes before the change; any new state other than running counts as
    // a stop.
    if ((message->flags & VLK4_StateFlag_Before) && change->secondState != VLK4_HardwareState_Running)
    {
        // Hardware that stops sends no more interrupts: every waiter returns.
        for (uint32_t handle = 1; handle < cVLK4InterruptTargetCount; handle++)
        {
            // Free targets are signalled too, which does no harm to the next owner because an open
            // clears the event. Owners and masks are kept.
            VLK4EventSignal(module->targets[handle].event);
        }
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptIOInterrupt(VLK4InterruptIOModule* module, _VLK4MessageHeader* message)
{
    auto* interrupt = reinterpret_cast<_VLK4InterruptMessage*>(message);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    // The first flag that matches decides. A primary pass with none of these four flags succeeds
    // without touching the module.
    if (message->flags & VLK4_InterruptFlag_Enable)
    {
        module->enable = 1;
    }
    else if (message->flags & VLK4_InterruptFlag_Disable)
    {
        module->enable = 0;
    }
    else if (message->flags & VLK4_InterruptFlag_Service)
    {
        status = VLK4InterruptIOService(module, interrupt);
    }
    else if (message->flags & VLK4_InterruptFlag_Deferred)
    {
        status = VLK4InterruptIODpc(module, interrupt);
    }
    return status;
}

EKVStatus VLK4InterruptIOTarget(VLK4InterruptIOModule* module, _VLK4MessageHeader* message)
{
    auto* io = reinterpret_cast<_VLK4InterruptIOMessage*>(message);
    const uint64_t flags = message->flags;
    // A message without any known command succeeds and changes nothing.
    EKVStatus status = VLK4_STATUS_SUCCESS;
    if (flags & VLK4_InterruptIO_Open)
    {
        status = VLK4InterruptIOOpen(module, io);
    }
    else if (flags & VLK4_InterruptIO_Close)
    {
        status = VLK4InterruptIOClose(module, io);
    }
    else if (flags & VLK4_InterruptIO_Wait)
    {
        status = VLK4InterruptIOWait(module, io);
    }
    else if (flags & kSignalCommands)
    {
        status = VLK4InterruptIOSignal(module, io);
    }
    else if (flags & VLK4_InterruptIO_State)
    {
        status = VLK4InterruptIOState(module, io);
    }
    return status;
}

EKVStatus VLK4InterruptIOHistory(VLK4InterruptIOModule* module, _VLK4MessageHeader* message)
{
    // Filled as a local copy, so that the lock covers only the copying of the arrays and not the
    // two clock reads.
    _VLK4InterruptHistory history;
    Lock(module);
    std::memcpy(history.sourceCounts, module->lastCounts, sizeof(history.sourceCounts));
    std::memcpy(history.sourceDeviceTimes, module->sourceDeviceTimes, sizeof(history.sourceDeviceTimes));
    std::memcpy(history.sourceSystemTimes, module->sourceSystemTimes, sizeof(history.sourceSystemTimes));
    Unlock(module);
    uint64_t frequency = 0;
    // The times start at 0 because the results of the two reads below are not checked; the
    // frequency they return is not used.
    history.deviceTime = 0;
    history.systemTime = 0;
    VLK4RootGetDeviceTime(module->root, &history.deviceTime, &frequency);
    VLK4RootGetSystemTime(module->root, &history.systemTime, &frequency);
    // The reply overwrites the message from its flags word onwards, so those header fields must
    // not be read after this.
    std::memcpy(reinterpret_cast<uint8_t*>(message) + kHistoryOffset, &history, sizeof(history));
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptIOUserState(VLK4InterruptIOModule* module, _VLK4MessageHeader* message)
{
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    // Any other user state, or a close without the release flag, leaves the targets as they are.
    if (change->secondState == kUserStateClosed && (message->flags & kUserStateRelease))
    {
        VLK4InterruptIOUserClose(module, message);
    }
    return VLK4_STATUS_SUCCESS;
}

constexpr VLK4DispatchConnection<VLK4InterruptIOModule> kConnections[] = {
    VLK4DeviceStepConnection<VLK4_MessageType_RootState, &VLK4InterruptIOModule::previousRootState,
                             VLK4DeviceFreeWhenClosed<VLK4InterruptIOModule, VLK4InterruptIOFree>>,
    VLK4DeviceStepConnection<VLK4_MessageType_HardwareState, &VLK4InterruptIOModule::previousHardwareState,
                             VLK4InterruptIOHardwareState>,
    VLK4DeviceStepConnection<VLK4_MessageType_Interrupt, &VLK4InterruptIOModule::previousInterrupt,
                             VLK4InterruptIOInterrupt>,
    VLK4DeviceStepConnection<VLK4_MessageType_InterruptIO, &VLK4InterruptIOModule::previousTarget,
                             VLK4InterruptIOTarget>,
    VLK4DeviceStepConnection<VLK4_MessageType_InterruptHistory, &VLK4InterruptIOModule::previousHistory,
                             VLK4InterruptIOHistory>,
    VLK4DeviceStepConnection<VLK4_MessageType_UserState, &VLK4InterruptIOModule::previousUserState,
                             VLK4InterruptIOUserState>,
};
} // namespace

void VLK4InterruptIOSetWaitHook(VLK4InterruptIOWaitHook hook, void* context)
{
    // The context is stored first, so that a wait which loads the new hook also finds the context
    // that belongs to it.
    gWaitHookContext.store(context);
    gWaitHook.store(hook);
}

EKVStatus VLK4InterruptIOInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    auto* module = static_cast<VLK4InterruptIOModule*>(VLK4Allocate(sizeof(VLK4InterruptIOModule)));
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    // Zeroing makes every target free and leaves null whatever has not been opened yet, which
    // VLK4InterruptIOFree tests for when setting up stops halfway.
    std::memset(module, 0, sizeof(*module));
    module->root = root;
    VLK4RootGetDispatch(root, &module->dispatch);
    module->lock = VLK4SpinLockOpen();
    bool complete = module->dispatch != nullptr && module->lock != nullptr;
    for (VLK4InterruptTarget& target : module->targets)
    {
        target.event = VLK4EventOpen();
        complete = complete && target.event != nullptr;
    }
    if (!complete)
    {
        VLK4InterruptIOFree(module);
        return VLK4_STATUS_FAILED;
    }
    // Connected last: from here on messages can reach the handlers, which use the lock and the
    // events without checking them for null.
    VLK4DispatchConnectAll(module->dispatch, module, kConnections);
    return VLK4_STATUS_SUCCESS;
}

namespace
{
// The public type is opaque and the cast checks nothing, so the pointer must be the module that
// VLK4InterruptIOInitialize made.
VLK4InterruptIOModule* AsModule(VLK4InterruptIO* module)
{
    return reinterpret_cast<VLK4InterruptIOModule*>(module);
}
} // namespace

EKVStatus VLK4InterruptIOEnable(VLK4InterruptIO* module)
{
    if (module == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Changes the same flag as the enable message, but sends nothing to the device.
    AsModule(module)->enable = 1;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptIODisable(VLK4InterruptIO* module)
{
    if (module == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    AsModule(module)->enable = 0;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptIOGetEnable(VLK4InterruptIO* module, bool* enabled)
{
    if (module == nullptr || enabled == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *enabled = AsModule(module)->enable != 0;
    return VLK4_STATUS_SUCCESS;
}
