/*
 * Checks events, semaphores, signals, locks, spin locks and kernel threads. An event wait must run
 * inside the driver's RunOnGate and gives up the gate while it sleeps, which lets another gated
 * action signal it; the other primitives are used straight from threads. A wait returns 2 when it
 * is satisfied and -3 when its time runs out. The waits of 10000000 microseconds are ten-second
 * limits that keep a missed wake from hanging the run.
 */
#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
// Each test gets a fresh, unsignalled event and a driver whose gate the waits use.
class VLK4MacSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mEvent = VLK4EventOpen();
        ASSERT_NE(mEvent, nullptr);
    }

    void TearDown() override { VLK4EventClose(mEvent); }

    // Waits on the gate in a thread of its own; the wait has started once the function returns,
    // because the waiter holds the gate until it sleeps.
    std::thread StartWaiter(uint32_t microseconds, std::atomic<EKVStatus>& result)
    {
        // Captured by reference although it is local: the function does not return before the flag
        // is set, and the waiter does not touch it afterwards. The timeout is copied because it is
        // read after that point. The caller's result must stay alive until the thread is joined.
        std::atomic<bool> entered{false};
        std::thread waiter(
            [&, microseconds]
            {
                mDriver.RunOnGate(
                    [&]
                    {
                        entered = true;
                        result = VLK4EventWaitForSignal(mEvent, microseconds);
                    });
            });
        while (!entered)
        {
            std::this_thread::yield();
        }
        return waiter;
    }

    VLK4TestDriver mDriver;
    VLK4Event* mEvent = nullptr;
};

TEST_F(VLK4MacSyncTest, AWaitOfZeroMicrosecondsTimesOutAtOnce)
{
    EKVStatus status = 0;
    const auto start = std::chrono::steady_clock::now();
    mDriver.RunOnGate([&] { status = VLK4EventWaitForSignal(mEvent, 0); });
    EXPECT_EQ(status, -3);
    // A loose bound: it shows that zero does not mean waiting without end, and does not depend on
    // exact scheduling.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(VLK4MacSyncTest, AWaitEndsAtItsDeadline)
{
    EKVStatus status = 0;
    const auto start = std::chrono::steady_clock::now();
    // 20000 microseconds are the 20 milliseconds checked below. There is no upper bound, since the
    // scheduler may delay the wake.
    mDriver.RunOnGate([&] { status = VLK4EventWaitForSignal(mEvent, 20000); });
    EXPECT_EQ(status, -3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST_F(VLK4MacSyncTest, AWaitOffTheGateFails)
{
    // The event and the timeout are valid, so -2 comes from calling without the gate. The null
    // event gives -6 even here, so it is checked before the gate.
    EXPECT_EQ(VLK4EventWaitForSignal(mEvent, 1000), -2);
    EXPECT_EQ(VLK4EventWaitForSignal(nullptr, 1000), -6);
}

TEST_F(VLK4MacSyncTest, ASignalFromTheGateWakesTheWaiterWhichHadReleasedIt)
{
    std::atomic<EKVStatus> result{0};
    std::thread waiter = StartWaiter(10000000, result);
    // This action can run only because the sleeping waiter opened the gate.
    mDriver.RunOnGate([&] { EXPECT_EQ(VLK4EventSignal(mEvent), 2); });
    waiter.join();
    EXPECT_EQ(result.load(), 2);

    // Waking the waiter does not use up the signal: the event stays set until it is cleared.
    bool set = false;
    ASSERT_EQ(VLK4EventGetState(mEvent, &set), 2);
    EXPECT_TRUE(set);
}

TEST_F(VLK4MacSyncTest, ASignalWakesEveryWaiterOfTheEvent)
{
    std::atomic<EKVStatus> first{0};
    std::atomic<EKVStatus> second{0};
    std::thread one = StartWaiter(10000000, first);
    std::thread two = StartWaiter(10000000, second);
    // Each waiter held the gate until it slept, so both are asleep when this action gets in. One
    // change of state must wake the two, and setting the state to true wakes waiters just as a
    // signal does.
    mDriver.RunOnGate([&] { VLK4EventSetState(mEvent, true); });
    one.join();
    two.join();
    EXPECT_EQ(first.load(), 2);
    EXPECT_EQ(second.load(), 2);
}

TEST_F(VLK4MacSyncTest, AWaitDoesNotLookAtASignalGivenBeforeIt)
{
    // The event is already set when the wait begins, yet the wait times out: only a signal that
    // arrives during the sleep ends it. A caller that cares about earlier signals has to read the
    // state first, under the same gate.
    ASSERT_EQ(VLK4EventSignal(mEvent), 2);
    EKVStatus status = 0;
    mDriver.RunOnGate([&] { status = VLK4EventWaitForSignal(mEvent, 1000); });
    EXPECT_EQ(status, -3);
}

TEST_F(VLK4MacSyncTest, TheEventWordFollowsSignalAndClear)
{
    // Starts as true, so the false expected below must have been written by the call.
    bool set = true;
    ASSERT_EQ(VLK4EventGetState(mEvent, &set), 2);
    EXPECT_FALSE(set);
    ASSERT_EQ(VLK4EventSetState(mEvent, true), 2);
    ASSERT_EQ(VLK4EventGetState(mEvent, &set), 2);
    EXPECT_TRUE(set);
    ASSERT_EQ(VLK4EventClear(mEvent), 2);
    ASSERT_EQ(VLK4EventGetState(mEvent, &set), 2);
    EXPECT_FALSE(set);
    EXPECT_EQ(VLK4EventSignal(nullptr), -6);
    EXPECT_EQ(VLK4EventClear(nullptr), -6);
}

TEST(VLK4MacSemaphore, DownWaitsForACountUntilItsDeadline)
{
    // The initial count of 1 is taken by the first down without waiting. The second finds 0 and
    // waits out its 10000 microseconds, which is 10 milliseconds.
    VLK4Semaphore* semaphore = VLK4SemaphoreOpen(1);
    ASSERT_NE(semaphore, nullptr);
    EXPECT_EQ(VLK4SemaphoreDown(semaphore, 0), 2);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(VLK4SemaphoreDown(semaphore, 10000), -3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));

    std::atomic<EKVStatus> result{0};
    std::thread waiter([&] { result = VLK4SemaphoreDown(semaphore, 10000000); });
    // No handshake with the waiter is needed: the count is kept, so the up works whether the
    // waiter is already asleep or arrives later.
    EXPECT_EQ(VLK4SemaphoreUp(semaphore), 2);
    waiter.join();
    EXPECT_EQ(result.load(), 2);
    VLK4SemaphoreClose(semaphore);

    EXPECT_EQ(VLK4SemaphoreDown(nullptr, 0), -6);
    // The null statuses differ between the two calls: -6 for down, -2 for up.
    EXPECT_EQ(VLK4SemaphoreUp(nullptr), -2);
}

TEST(VLK4MacSignal, AWaitEndsBySignalOrTimeout)
{
    VLK4Signal* signal = VLK4SignalOpen();
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(VLK4SignalWaitForSignalWithTimeout(signal, 5000), -3);

    // Zero marks a wait that has not returned. The signalling loop runs until it changes, to 2
    // after a wake or -3 after a timeout.
    std::atomic<EKVStatus> result{0};
    std::atomic<bool> waiting{false};
    std::thread waiter(
        [&]
        {
            waiting = true;
            result = VLK4SignalWaitForSignalWithTimeout(signal, 10000000);
        });
    while (!waiting)
    {
        std::this_thread::yield();
    }
    // The waiter holds the signal's lock until it sleeps, so keep signalling until it is woken.
    while (result.load() == 0)
    {
        VLK4SignalSignal(signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiter.join();
    EXPECT_EQ(result.load(), 2);
    VLK4SignalClose(signal);
}

TEST(VLK4MacLock, ARecursiveLockCanBeTakenAgainByItsHolder)
{
    VLK4Lock* lock = VLK4LockOpen();
    ASSERT_NE(lock, nullptr);
    VLK4LockAcquire(lock);
    // Two acquires need two releases; the other thread can get in only after the second.
    VLK4LockAcquire(lock);
    std::atomic<bool> taken{false};
    std::thread other(
        [&]
        {
            VLK4LockAcquire(lock);
            taken = true;
            VLK4LockRelease(lock);
        });
    VLK4LockRelease(lock);
    // Gives the other thread time to reach the lock. If it is late the check still passes, so a
    // slow machine cannot cause a false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(taken.load()) << "still held once";
    VLK4LockRelease(lock);
    other.join();
    EXPECT_TRUE(taken.load());
    VLK4LockClose(lock);
}

TEST(VLK4MacSpinLock, SerialisesItsHolders)
{
    VLK4SpinLock* lock = VLK4SpinLockOpen();
    ASSERT_NE(lock, nullptr);
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; i++)
                {
                    VLK4SpinLockAcquire(lock, "test");
                    // A plain int, so only the lock keeps the increments apart; a lost one would
                    // leave the total under 40000.
                    counter++;
                    VLK4SpinLockRelease(lock);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(counter, 40000);
    VLK4SpinLockClose(lock);
    // Null locks are ignored; returning from both calls is the whole check.
    VLK4SpinLockAcquire(nullptr, "ignored");
    VLK4SpinLockRelease(nullptr);
}

TEST(VLK4MacThread, AKernelThreadRunsItsFunctionAndCloseWaitsForIt)
{
    struct Work
    {
        std::atomic<int> value{0};
    } work;
    VLK4KernThread* thread = VLK4KernThreadOpen(
        [](void* argument)
        {
            // The delay makes it likely that close is called while the function is still running,
            // so the 42 read afterwards shows that close waited.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            static_cast<Work*>(argument)->value = 42;
        },
        &work);
    ASSERT_NE(thread, nullptr);
    // Must come before work goes out of scope, because the thread writes through a pointer to it.
    VLK4KernThreadClose(thread);
    EXPECT_EQ(work.value.load(), 42);
    EXPECT_EQ(VLK4KernThreadOpen(nullptr, &work), nullptr);
}
} // namespace
