#include "platform/iokit/kernel/IOLocks.h"

#include "platform/iokit/kernel/RealtimeScheduling.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <ostream>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>

namespace
{
// The kernel's priority of the calling thread: negative under a real-time policy, whether the thread has
// one of its own or runs under one lent to it.
int OwnKernelPriority()
{
    std::ifstream stat("/proc/thread-self/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command name, which may hold spaces; the priority is the 18th field.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int k = 3; k <= 18 && fields >> field; k++)
    {
    }
    return std::stoi(field);
}

struct LockKind
{
    const char* name;
    std::function<void*()> make;
    std::function<void(void*)> lock;
    std::function<void(void*)> unlock;
    std::function<void(void*)> destroy;
};

const LockKind kLockKinds[] = {
    {"Mutex", [] { return static_cast<void*>(IOLockAlloc()); },
     [](void* l) { IOLockLock(static_cast<IOLock*>(l)); }, [](void* l) { IOLockUnlock(static_cast<IOLock*>(l)); },
     [](void* l) { IOLockFree(static_cast<IOLock*>(l)); }},
    {"RecursiveMutex", [] { return static_cast<void*>(IORecursiveLockAlloc()); },
     [](void* l) { IORecursiveLockLock(static_cast<IORecursiveLock*>(l)); },
     [](void* l) { IORecursiveLockUnlock(static_cast<IORecursiveLock*>(l)); },
     [](void* l) { IORecursiveLockFree(static_cast<IORecursiveLock*>(l)); }},
    {"SpinLock", [] { return static_cast<void*>(IOSimpleLockAlloc()); },
     [](void* l) { IOSimpleLockLock(static_cast<IOSimpleLock*>(l)); },
     [](void* l) { IOSimpleLockUnlock(static_cast<IOSimpleLock*>(l)); },
     [](void* l) { IOSimpleLockFree(static_cast<IOSimpleLock*>(l)); }},
};

void PrintTo(const LockKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class IOLocksTest : public ::testing::TestWithParam<LockKind>
{
};

// The work loop and interrupt threads run under a real-time policy. An ordinary thread that holds a lock
// they need, and that a busy host keeps off the processor, would hold them up for as long as it waits
// its turn: on the platform a spin lock's holder is never preempted, and a mutex's holder is pushed
// to the priority of its waiters.
TEST_P(IOLocksTest, AnOrdinaryHolderRunsAtTheRealTimePriorityOfAWaiterUntilItLetsGo)
{
    const LockKind& kind = GetParam();
    ASSERT_EQ(sched_getscheduler(0), SCHED_OTHER);
    const int ordinary = OwnKernelPriority();
    ASSERT_GE(ordinary, 0);

    void* lock = kind.make();
    ASSERT_NE(lock, nullptr);
    kind.lock(lock);
    std::atomic<bool> go{false};
    std::atomic<bool> entered{false};
    std::thread waiter(
        [&]
        {
            while (!go)
            {
                std::this_thread::yield();
            }
            kind.lock(lock);
            entered = true;
            kind.unlock(lock);
        });
    if (!RequestRealtimeScheduling(waiter.native_handle(), RealtimeRank::WorkLoop))
    {
        go = true;
        kind.unlock(lock);
        waiter.join();
        kind.destroy(lock);
        GTEST_SKIP() << "this system refuses real-time scheduling";
    }
    go = true;

    // The priority is lent once the waiter blocks; the bound only keeps a broken lock from hanging the
    // test.
    int lent = ordinary;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((lent = OwnKernelPriority()) >= 0 && std::chrono::steady_clock::now() < giveUp)
    {
        std::this_thread::yield();
    }
    EXPECT_LT(lent, 0);
    EXPECT_FALSE(entered);

    kind.unlock(lock);
    waiter.join();
    EXPECT_TRUE(entered);
    EXPECT_EQ(OwnKernelPriority(), ordinary);
    kind.destroy(lock);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IOLocksTest, ::testing::ValuesIn(kLockKinds),
                         [](const ::testing::TestParamInfo<LockKind>& info) { return info.param.name; });
} // namespace
