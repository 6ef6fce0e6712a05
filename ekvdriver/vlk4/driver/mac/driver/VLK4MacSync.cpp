// Spin locks, events, semaphores, recursive locks and signals for the portable core.

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include "ekvdriver/vlk4/driver/mac/driver/VLK4MacDriverServices.h"
#include "platform/iokit/kernel/IOLocks.h"
#include "platform/iokit/kernel/KernelClock.h"
#include "platform/iokit/kernel/KernelSemaphore.h"
#include "platform/iokit/kernel/KernelThread.h"

namespace
{
// Gives the portable core its locks and waits by casting kernel objects to opaque handles and
// turning kernel results into EKVStatus values. Events, semaphores and signals block in different
// ways: an event sleeps on the driver's command gate, a semaphore keeps a count, and a signal
// sleeps on a recursive lock of its own. Only the semaphore remembers a wakeup for a later waiter;
// an event's word can be read back but does not end a wait.
constexpr uint32_t kNanosecondsPerMicrosecond = 1000;

IOSimpleLock* AsSimpleLock(VLK4SpinLock* lock)
{
    return reinterpret_cast<IOSimpleLock*>(lock);
}

IORecursiveLock* AsRecursiveLock(VLK4Lock* lock)
{
    return reinterpret_cast<IORecursiveLock*>(lock);
}

IORecursiveLock* AsRecursiveLock(VLK4Signal* signal)
{
    return reinterpret_cast<IORecursiveLock*>(signal);
}

semaphore_t AsSemaphore(VLK4Semaphore* semaphore)
{
    return reinterpret_cast<semaphore_t>(semaphore);
}

// An event is one word: 0 clear, 1 set. Its address is also the token its waiters sleep on.
volatile uint64_t* EventWord(VLK4Event* event)
{
    return reinterpret_cast<volatile uint64_t*>(event);
}

// Null while there is no driver object. A signal then only sets the event's word, and a wait fails
// at once.
IOCommandGate* CommandGate()
{
    VLK4MacDriverServices* driver = VLK4MacDriverServices::spMacDriver;
    return driver != nullptr ? driver->GetCommandGate() : nullptr;
}
} // namespace

VLK4SpinLock* VLK4SpinLockOpen()
{
    return reinterpret_cast<VLK4SpinLock*>(IOSimpleLockAlloc());
}

void VLK4SpinLockClose(VLK4SpinLock* lock)
{
    if (lock != nullptr)
    {
        IOSimpleLockFree(AsSimpleLock(lock));
    }
}

// The holder must not sleep or block before the matching release, since other processors spin
// meanwhile.
void VLK4SpinLockAcquire(VLK4SpinLock* lock, const char* name)
{
    if (lock != nullptr)
    {
        IOSimpleLockLock(AsSimpleLock(lock));
    }
}

void VLK4SpinLockRelease(VLK4SpinLock* lock)
{
    if (lock != nullptr)
    {
        IOSimpleLockUnlock(AsSimpleLock(lock));
    }
}

VLK4Event* VLK4EventOpen()
{
    auto* word = static_cast<uint64_t*>(VLK4Allocate(sizeof(uint64_t)));
    if (word != nullptr)
    {
        *word = 0;
    }
    return reinterpret_cast<VLK4Event*>(word);
}

void VLK4EventClose(VLK4Event* event)
{
    VLK4Free(event);
}

EKVStatus VLK4EventSignal(VLK4Event* event)
{
    if (event == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *EventWord(event) = 1;
    // The word is set before the wakeup, so a woken thread that reads the state finds it set. It
    // stays 1 until VLK4EventClear.
    IOCommandGate* gate = CommandGate();
    if (gate != nullptr)
    {
        // False wakes all threads sleeping on this event, not just one.
        gate->commandWakeup(event, false);
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4EventClear(VLK4Event* event)
{
    if (event == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *EventWord(event) = 0;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4EventSetState(VLK4Event* event, bool set)
{
    return set ? VLK4EventSignal(event) : VLK4EventClear(event);
}

EKVStatus VLK4EventGetState(VLK4Event* event, bool* set)
{
    if (event == nullptr || set == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *set = *EventWord(event) != 0;
    return VLK4_STATUS_SUCCESS;
}

// The wait sleeps until the next wakeup or the deadline; it does not look at the word, so a signal
// given before the wait began does not end it.
EKVStatus VLK4EventWaitForSignal(VLK4Event* event, uint32_t microseconds)
{
    if (event == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    IOCommandGate* gate = CommandGate();
    if (gate == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    uint64_t deadline = 0;
    // Turns the interval into an absolute time: 75000 microseconds gives a deadline 75 ms from
    // now.
    clock_interval_to_deadline(microseconds, kNanosecondsPerMicrosecond, &deadline);
    // The caller must hold the gate. The sleep gives it up, so that other gated work can run and
    // signal the event, and takes it back before returning.
    switch (gate->commandSleep(event, deadline, THREAD_ABORTSAFE))
    {
    case THREAD_AWAKENED:
        return VLK4_STATUS_SUCCESS;
    case THREAD_TIMED_OUT:
        return VLK4_STATUS_TIMEOUT;
    // An abort of the waiting thread ends up here, because THREAD_ABORTSAFE lets the sleep be
    // interrupted.
    default:
        return VLK4_STATUS_FAILED;
    }
}

VLK4Semaphore* VLK4SemaphoreOpen(int32_t count)
{
    semaphore_t semaphore = nullptr;
    // The count is the starting value: with 2, two downs succeed before a third has to wait.
    // Waiters are served in order of arrival.
    if (semaphore_create(current_task(), &semaphore, SYNC_POLICY_FIFO, count) != KERN_SUCCESS)
    {
        return nullptr;
    }
    return reinterpret_cast<VLK4Semaphore*>(semaphore);
}

void VLK4SemaphoreClose(VLK4Semaphore* semaphore)
{
    if (semaphore != nullptr)
    {
        semaphore_destroy(current_task(), AsSemaphore(semaphore));
    }
}

EKVStatus VLK4SemaphoreDown(VLK4Semaphore* semaphore, uint32_t microseconds)
{
    if (semaphore == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Splits the time into whole seconds and a rest in nanoseconds: 1500000 becomes 1 s and
    // 500000000 ns. The rest stays below one second, so it fits an int.
    const mach_timespec_t waitTime = {
        microseconds / 1000000u, static_cast<int>((microseconds % 1000000u) * kNanosecondsPerMicrosecond)};
    switch (semaphore_timedwait(AsSemaphore(semaphore), waitTime))
    {
    case KERN_SUCCESS:
        return VLK4_STATUS_SUCCESS;
    case KERN_OPERATION_TIMED_OUT:
        return VLK4_STATUS_TIMEOUT;
    default:
        return VLK4_STATUS_FAILED;
    }
}

EKVStatus VLK4SemaphoreUp(VLK4Semaphore* semaphore)
{
    if (semaphore == nullptr || semaphore_signal(AsSemaphore(semaphore)) != KERN_SUCCESS)
    {
        return VLK4_STATUS_FAILED;
    }
    return VLK4_STATUS_SUCCESS;
}

VLK4Lock* VLK4LockOpen()
{
    return reinterpret_cast<VLK4Lock*>(IORecursiveLockAlloc());
}

void VLK4LockClose(VLK4Lock* lock)
{
    if (lock != nullptr)
    {
        IORecursiveLockFree(AsRecursiveLock(lock));
    }
}

// The thread that holds the lock may take it again; it becomes free after as many releases.
void VLK4LockAcquire(VLK4Lock* lock)
{
    if (lock != nullptr)
    {
        IORecursiveLockLock(AsRecursiveLock(lock));
    }
}

void VLK4LockRelease(VLK4Lock* lock)
{
    if (lock != nullptr)
    {
        IORecursiveLockUnlock(AsRecursiveLock(lock));
    }
}

VLK4Signal* VLK4SignalOpen()
{
    return reinterpret_cast<VLK4Signal*>(IORecursiveLockAlloc());
}

void VLK4SignalClose(VLK4Signal* signal)
{
    if (signal != nullptr)
    {
        IORecursiveLockFree(AsRecursiveLock(signal));
    }
}

// The handle is both the lock and the token that waiters sleep on. Nothing is recorded, so a
// signal with no thread waiting is lost.
EKVStatus VLK4SignalSignal(VLK4Signal* signal)
{
    if (signal == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    IORecursiveLock* lock = AsRecursiveLock(signal);
    IORecursiveLockLock(lock);
    IORecursiveLockWakeup(lock, signal, false);
    IORecursiveLockUnlock(lock);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4SignalWaitForSignal(VLK4Signal* signal)
{
    if (signal == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    IORecursiveLock* lock = AsRecursiveLock(signal);
    IORecursiveLockLock(lock);
    // The lock is given up as the sleep begins and held again on return, hence the unlock below. A
    // signaller needs the same lock, so its wakeup can't fall between the lock and the sleep.
    const int result = IORecursiveLockSleep(lock, signal, THREAD_UNINT);
    IORecursiveLockUnlock(lock);
    return result == THREAD_AWAKENED ? VLK4_STATUS_SUCCESS : VLK4_STATUS_FAILED;
}

EKVStatus VLK4SignalWaitForSignalWithTimeout(VLK4Signal* signal, uint32_t microseconds)
{
    if (signal == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    uint64_t deadline = 0;
    // Fixed before the lock is taken, so time spent waiting for the lock counts towards the
    // timeout.
    clock_interval_to_deadline(microseconds, kNanosecondsPerMicrosecond, &deadline);
    IORecursiveLock* lock = AsRecursiveLock(signal);
    IORecursiveLockLock(lock);
    const int result = IORecursiveLockSleepDeadline(lock, signal, deadline, THREAD_UNINT);
    IORecursiveLockUnlock(lock);
    switch (result)
    {
    case THREAD_AWAKENED:
        return VLK4_STATUS_SUCCESS;
    case THREAD_TIMED_OUT:
        return VLK4_STATUS_TIMEOUT;
    default:
        return VLK4_STATUS_FAILED;
    }
}
