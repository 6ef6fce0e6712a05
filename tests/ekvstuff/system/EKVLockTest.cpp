/*
 * Checks a recursive lock with timed waits, and the scoped holder built on it. Because the owning
 * thread can always lock again, exclusion can only be seen from a second thread, so the tests keep
 * the lock on a helper thread or try it from a short-lived one. Where a waiter has to be blocked
 * first, its state is read from the kernel instead of guessed with a delay.
 */
#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace
{
int64_t MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// The scheduler's state of one of this process's threads, as the kernel shows it ('R' runs, 'S' sleeps).
char ThreadState(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the command name, which is in parentheses and may itself hold spaces.
    const size_t end = line.rfind(')');
    // The last parenthesis is searched for, as the name may contain one too. The state stands two
    // characters behind it: in "42 (a b) S" the parenthesis is at 7 and the state at 9. A line
    // that is empty or too short gives '?', which never counts as asleep.
    return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
}

// Waits (a few seconds at most) until the thread sleeps.
bool WaitUntilAsleep(pid_t thread)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ThreadState(thread) != 'S')
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Holds a lock on another thread until released.
class Holder
{
public:
    // Returns only once the helper thread's Lock has come back, so Locked() is already final. The
    // helper also does the Unlock, since the lock refuses one from a thread that doesn't own it.
    explicit Holder(EKVLock& lock)
        : mThread(
              [this, &lock]
              {
                  mLocked = lock.Lock(EKVLock::kInfinite);
                  mReady = true;
                  while (!mRelease)
                  {
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
                  lock.Unlock();
              })
    {
        while (!mReady)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The thread uses the lock by reference until it is joined, so a Holder must be declared after
    // its lock and thus be destroyed first.
    ~Holder()
    {
        mRelease = true;
        mThread.join();
    }
    EKVStatus Locked() const { return mLocked; }

private:
    std::atomic<bool> mReady{false};
    std::atomic<bool> mRelease{false};
    std::atomic<EKVStatus> mLocked{0};
    // Declared last on purpose: members are initialised in this order, and the thread uses the
    // flags above as soon as it starts.
    std::thread mThread;
};
} // namespace

TEST(EKVLock, TimedLockOnLockHeldElsewhereTimesOut)
{
    EKVLock lock("held");
    Holder holder(lock);
    ASSERT_EQ(holder.Locked(), EKV_STATUS_SUCCESS);

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.Lock(0), EKV_STATUS_TIMEOUT);
    // A zero wait does not wait: well under the second that a wrongly waiting lock would need.
    EXPECT_LT(MillisecondsSince(start), 1000);

    start = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.Lock(100), EKV_STATUS_TIMEOUT);
    const int64_t waited = MillisecondsSince(start);
    // 99 rather than 100, because the elapsed time is cut to whole milliseconds.
    EXPECT_GE(waited, 99);
    EXPECT_LT(waited, 1000);
}

TEST(EKVLock, OwnerLocksRecursivelyAndNeedsAsManyUnlocks)
{
    EKVLock lock(nullptr);
    ASSERT_EQ(lock.Lock(0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(lock.Lock(0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(lock.Lock(EKVLock::kInfinite), EKV_STATUS_SUCCESS);

    // Tries the lock from a fresh thread, since the owner would simply get another level. A
    // successful try is undone at once, so the probe leaves the lock as it found it.
    auto triedElsewhere = [&lock]
    {
        EKVStatus result = 0;
        std::thread other(
            [&]
            {
                result = lock.Lock(0);
                if (result == EKV_STATUS_SUCCESS)
                {
                    lock.Unlock();
                }
            });
        other.join();
        return result;
    };

    // Three Locks came before, so two Unlocks leave one level and other threads must still be kept
    // out.
    EXPECT_EQ(lock.Unlock(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(lock.Unlock(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(triedElsewhere(), EKV_STATUS_TIMEOUT) << "one level is still held";
    EXPECT_EQ(lock.Unlock(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(triedElsewhere(), EKV_STATUS_SUCCESS) << "the last Unlock releases the mutex";
    EXPECT_EQ(lock.Unlock(), EKV_STATUS_FAILED) << "nothing left to release";
}

TEST(EKVLock, UnlockByNonOwnerIsRefusedAndLockStaysHeld)
{
    EKVLock lock("x");
    Holder holder(lock);
    // This thread never took the lock. The timeout that follows shows that the refused call did
    // not release the holder's level.
    EXPECT_EQ(lock.Unlock(), EKV_STATUS_FAILED);
    EXPECT_EQ(lock.Lock(0), EKV_STATUS_TIMEOUT);
}

TEST(EKVLock, WaiterGetsLockWhenReleasedWithinItsTime)
{
    EKVLock lock;
    ASSERT_EQ(lock.Lock(), EKV_STATUS_SUCCESS);
    std::atomic<EKVStatus> result{0};
    std::atomic<pid_t> waiterId{0};
    std::thread waiter(
        [&]
        {
            // The kernel's thread id, which names the thread's entry under /proc; std::thread::id
            // would not serve for that.
            waiterId = static_cast<pid_t>(syscall(SYS_gettid));
            result = lock.Lock(5000);
            if (result == EKV_STATUS_SUCCESS)
            {
                lock.Unlock();
            }
        });
    while (waiterId == 0)
    {
        std::this_thread::yield();
    }
    // Once it has its id, the waiter's only way to sleep is on the held lock: release it only then.
    EXPECT_TRUE(WaitUntilAsleep(waiterId)) << "the waiter never slept on the lock";
    lock.Unlock();
    waiter.join();
    EXPECT_EQ(result, EKV_STATUS_SUCCESS);
}

TEST(EKVLock, ExcludesUnderContention)
{
    EKVLock lock;
    // Deliberately not atomic: if the lock let two threads in together, increments could be lost
    // and the sum fall short of 4 * 20000 = 80000.
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    EKVAutoLock hold(&lock);
                    // A second level in each round, so recursion is tested under contention too;
                    // both are released before the next round.
                    EKVAutoLock again(&lock);
                    ++counter;
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(counter, 80000);
}

TEST(EKVAutoLock, NullLockDoesNothingAndHolderReleasesAtScopeEnd)
{
    {
        EKVAutoLock nothing(nullptr);
    }
    EKVLock lock;
    {
        EKVAutoLock hold(&lock);
        // Joined inside the scope, so the try surely happens while the lock is held.
        std::thread other([&] { EXPECT_EQ(lock.Lock(0), EKV_STATUS_TIMEOUT); });
        other.join();
    }
    std::thread other(
        [&]
        {
            EXPECT_EQ(lock.Lock(0), EKV_STATUS_SUCCESS);
            lock.Unlock();
        });
    other.join();
}
