#include "platform/iokit/kernel/IOLocks.h"

#include "platform/iokit/kernel/KernelClock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <new>
#include <thread>

namespace
{
constexpr uint64_t kMaxWaitNanoseconds = 1000000000000000000ull;
constexpr std::chrono::milliseconds kHeldClockLook{1};
} // namespace

struct _IOLock
{
    std::mutex mutex;
};

struct _IORecursiveLock
{
    struct Sleeper
    {
        void* event;
        bool woken;
    };

    std::mutex state; // guards everything below
    std::condition_variable released;
    std::condition_variable wakeups;
    std::thread::id owner;
    uint32_t depth = 0;
    std::list<Sleeper*> sleepers; // oldest first
};

struct _IOSimpleLock
{
    std::atomic_flag held = ATOMIC_FLAG_INIT;
};

IOLock* IOLockAlloc()
{
    return new (std::nothrow) IOLock;
}

void IOLockFree(IOLock* lock)
{
    delete lock;
}

void IOLockLock(IOLock* lock)
{
    lock->mutex.lock();
}

bool IOLockTryLock(IOLock* lock)
{
    return lock->mutex.try_lock();
}

void IOLockUnlock(IOLock* lock)
{
    lock->mutex.unlock();
}

IORecursiveLock* IORecursiveLockAlloc()
{
    return new (std::nothrow) IORecursiveLock;
}

void IORecursiveLockFree(IORecursiveLock* lock)
{
    delete lock;
}

void IORecursiveLockLock(IORecursiveLock* lock)
{
    std::unique_lock<std::mutex> guard(lock->state);
    const std::thread::id self = std::this_thread::get_id();
    if (lock->depth > 0 && lock->owner == self)
    {
        lock->depth++;
        return;
    }
    lock->released.wait(guard, [lock] { return lock->depth == 0; });
    lock->owner = self;
    lock->depth = 1;
}

bool IORecursiveLockTryLock(IORecursiveLock* lock)
{
    std::lock_guard<std::mutex> guard(lock->state);
    const std::thread::id self = std::this_thread::get_id();
    if (lock->depth > 0 && lock->owner != self)
    {
        return false;
    }
    lock->owner = self;
    lock->depth++;
    return true;
}

void IORecursiveLockUnlock(IORecursiveLock* lock)
{
    std::lock_guard<std::mutex> guard(lock->state);
    if (lock->depth == 0 || lock->owner != std::this_thread::get_id())
    {
        return;
    }
    if (--lock->depth == 0)
    {
        lock->owner = std::thread::id();
        lock->released.notify_one();
    }
}

bool IORecursiveLockHaveLock(const IORecursiveLock* lock)
{
    auto* mutableLock = const_cast<IORecursiveLock*>(lock);
    std::lock_guard<std::mutex> guard(mutableLock->state);
    return lock->depth > 0 && lock->owner == std::this_thread::get_id();
}

int IORecursiveLockSleep(IORecursiveLock* lock, void* event, UInt32 interruptible)
{
    return IORecursiveLockSleepDeadline(lock, event, 0, interruptible);
}

int IORecursiveLockSleepDeadline(IORecursiveLock* lock, void* event, AbsoluteTime deadline,
                                 UInt32 interruptible)
{
    std::unique_lock<std::mutex> guard(lock->state);
    const std::thread::id self = std::this_thread::get_id();
    if (lock->depth == 0 || lock->owner != self)
    {
        return THREAD_INTERRUPTED;
    }

    // Join the sleepers before letting go of the lock, so that no wakeup can slip in between.
    IORecursiveLock::Sleeper sleeper{event, false};
    lock->sleepers.push_back(&sleeper);
    const uint32_t depth = lock->depth;
    lock->depth = 0;
    lock->owner = std::thread::id();
    lock->released.notify_one();

    uint64_t remaining = 0;
    if (deadline != 0)
    {
        uint64_t deadlineNs = 0;
        uint64_t nowNs = 0;
        absolutetime_to_nanoseconds(deadline, &deadlineNs);
        absolutetime_to_nanoseconds(mach_absolute_time(), &nowNs);
        remaining = deadlineNs > nowNs ? deadlineNs - nowNs : 0;
    }
    // A deadline centuries away is no deadline.
    if (deadline == 0 || remaining > kMaxWaitNanoseconds)
    {
        lock->wakeups.wait(guard, [&sleeper] { return sleeper.woken; });
    }
    else if (KernelClockHeld())
    {
        // Only the test moves a held clock, and nothing tells the sleepers when: look again now and then.
        while (!sleeper.woken && mach_absolute_time() < deadline)
        {
            lock->wakeups.wait_for(guard, kHeldClockLook, [&sleeper] { return sleeper.woken; });
        }
    }
    else
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(remaining);
        lock->wakeups.wait_until(guard, until, [&sleeper] { return sleeper.woken; });
    }
    lock->sleepers.remove(&sleeper);

    lock->released.wait(guard, [lock] { return lock->depth == 0; });
    lock->owner = self;
    lock->depth = depth;
    return sleeper.woken ? THREAD_AWAKENED : THREAD_TIMED_OUT;
}

void IORecursiveLockWakeup(IORecursiveLock* lock, void* event, bool oneThread)
{
    std::lock_guard<std::mutex> guard(lock->state);
    for (IORecursiveLock::Sleeper* sleeper : lock->sleepers)
    {
        if (sleeper->event == event && !sleeper->woken)
        {
            sleeper->woken = true;
            if (oneThread)
            {
                break;
            }
        }
    }
    lock->wakeups.notify_all();
}

IOSimpleLock* IOSimpleLockAlloc()
{
    return new (std::nothrow) IOSimpleLock;
}

void IOSimpleLockFree(IOSimpleLock* lock)
{
    delete lock;
}

void IOSimpleLockLock(IOSimpleLock* lock)
{
    while (lock->held.test_and_set(std::memory_order_acquire))
    {
        // Holders never sleep, so the wait is short; yielding keeps a preempted holder from being
        // starved on a machine with fewer processors than spinning threads.
        std::this_thread::yield();
    }
}

bool IOSimpleLockTryLock(IOSimpleLock* lock)
{
    return !lock->held.test_and_set(std::memory_order_acquire);
}

void IOSimpleLockUnlock(IOSimpleLock* lock)
{
    lock->held.clear(std::memory_order_release);
}

// The stand-in's interrupt handlers run on threads of their own, which no processor state can hold
// off: taking the lock is all the protection there is, and all that is needed.
IOInterruptState IOSimpleLockLockDisableInterrupt(IOSimpleLock* lock)
{
    IOSimpleLockLock(lock);
    return 0;
}

void IOSimpleLockUnlockEnableInterrupt(IOSimpleLock* lock, IOInterruptState state)
{
    IOSimpleLockUnlock(lock);
}
