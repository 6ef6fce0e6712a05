#include "platform/iokit/kernel/IOLocks.h"

#include "platform/iokit/kernel/KernelClock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>

namespace
{
constexpr uint64_t kMaxWaitNanoseconds = 1000000000000000000ull;
constexpr std::chrono::milliseconds kHeldClockLook{1};

// Kernel mutexes lend their holder the priority of a real-time waiter, as the platform's do. Without
// that, a work loop or interrupt thread waiting for a lock that an ordinary thread holds waits for as long
// as a busy host keeps that thread off the processor, and a device's completion is seen only after the
// driver has given up on it.
class PriorityMutex
{
public:
    PriorityMutex()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&mMutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~PriorityMutex() { pthread_mutex_destroy(&mMutex); }
    PriorityMutex(const PriorityMutex&) = delete;
    PriorityMutex& operator=(const PriorityMutex&) = delete;

    void lock() { pthread_mutex_lock(&mMutex); }
    bool try_lock() { return pthread_mutex_trylock(&mMutex) == 0; }
    void unlock() { pthread_mutex_unlock(&mMutex); }

private:
    pthread_mutex_t mMutex;
};
} // namespace

struct _IOLock
{
    PriorityMutex mutex;
};

// The holder owns `gate` for as long as it holds the lock at any depth; `state` guards the sleepers
// only, so that joining them and letting go of the gate is one step for a wakeup. A woken sleeper takes the
// gate again before it returns, so a wakeup given by the gate's holder is told to the sleepers only once
// the holder lets go of the gate: woken at once, each would find the gate held and sleep a second time.
struct _IORecursiveLock
{
    struct Sleeper
    {
        void* event;
        bool woken;
    };

    PriorityMutex gate;
    std::atomic<std::thread::id> owner{};
    uint32_t depth = 0; // the owner's alone
    std::mutex state;
    std::condition_variable wakeups;
    std::list<Sleeper*> sleepers; // oldest first
    // Sleepers were marked woken by the gate's holder and wait to be told when it lets go.
    std::atomic<bool> wakePending{false};
};

namespace
{
// Called by the holder as it lets go of the gate.
void TellPendingWakeups(IORecursiveLock* lock)
{
    if (lock->wakePending.exchange(false))
    {
        lock->wakeups.notify_all();
    }
}
} // namespace

// A spin lock's holder cannot be preempted on the platform; here it can, so the lock lends the holder the
// priority of a real-time waiter instead of letting that waiter spin until the holder's turn comes round.
struct _IOSimpleLock
{
    PriorityMutex mutex;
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
    const std::thread::id self = std::this_thread::get_id();
    if (lock->owner.load(std::memory_order_relaxed) == self)
    {
        lock->depth++;
        return;
    }
    lock->gate.lock();
    lock->owner.store(self, std::memory_order_relaxed);
    lock->depth = 1;
}

bool IORecursiveLockTryLock(IORecursiveLock* lock)
{
    const std::thread::id self = std::this_thread::get_id();
    if (lock->owner.load(std::memory_order_relaxed) == self)
    {
        lock->depth++;
        return true;
    }
    if (!lock->gate.try_lock())
    {
        return false;
    }
    lock->owner.store(self, std::memory_order_relaxed);
    lock->depth = 1;
    return true;
}

void IORecursiveLockUnlock(IORecursiveLock* lock)
{
    if (lock->owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
    {
        return;
    }
    if (--lock->depth == 0)
    {
        lock->owner.store(std::thread::id(), std::memory_order_relaxed);
        lock->gate.unlock();
        TellPendingWakeups(lock);
    }
}

bool IORecursiveLockHaveLock(const IORecursiveLock* lock)
{
    // Only the holder itself can find its own id here.
    return lock->owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

int IORecursiveLockSleep(IORecursiveLock* lock, void* event, UInt32 interruptible)
{
    return IORecursiveLockSleepDeadline(lock, event, 0, interruptible);
}

int IORecursiveLockSleepDeadline(IORecursiveLock* lock, void* event, AbsoluteTime deadline,
                                 UInt32 interruptible)
{
    const std::thread::id self = std::this_thread::get_id();
    if (lock->owner.load(std::memory_order_relaxed) != self)
    {
        return THREAD_INTERRUPTED;
    }

    std::unique_lock<std::mutex> guard(lock->state);
    // Join the sleepers before letting go of the lock, so that no wakeup can slip in between.
    IORecursiveLock::Sleeper sleeper{event, false};
    lock->sleepers.push_back(&sleeper);
    const uint32_t depth = lock->depth;
    lock->depth = 0;
    lock->owner.store(std::thread::id(), std::memory_order_relaxed);
    lock->gate.unlock();
    TellPendingWakeups(lock);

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
    const bool woken = sleeper.woken;
    guard.unlock();

    lock->gate.lock();
    lock->owner.store(self, std::memory_order_relaxed);
    lock->depth = depth;
    return woken ? THREAD_AWAKENED : THREAD_TIMED_OUT;
}

void IORecursiveLockWakeup(IORecursiveLock* lock, void* event, bool oneThread)
{
    std::lock_guard<std::mutex> guard(lock->state);
    bool woke = false;
    for (IORecursiveLock::Sleeper* sleeper : lock->sleepers)
    {
        if (sleeper->event == event && !sleeper->woken)
        {
            sleeper->woken = true;
            woke = true;
            if (oneThread)
            {
                break;
            }
        }
    }
    if (!woke)
    {
        return;
    }
    if (IORecursiveLockHaveLock(lock))
    {
        lock->wakePending = true;
    }
    else
    {
        lock->wakeups.notify_all();
    }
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
    lock->mutex.lock();
}

bool IOSimpleLockTryLock(IOSimpleLock* lock)
{
    return lock->mutex.try_lock();
}

void IOSimpleLockUnlock(IOSimpleLock* lock)
{
    lock->mutex.unlock();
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
