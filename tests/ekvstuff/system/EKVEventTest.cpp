/*
 * Exercises an event in its manual-reset and automatic-reset forms, through zero, timed and long
 * waits. Tests with threads start their waiters first, use the event's sleeper count to learn that
 * they are blocked, and only then signal or clear it, so the outcome does not hang on thread
 * start-up time. Elapsed time then tells a real wake-up from a wait that merely ran out.
 */
#include "ekvstuff/system/EKVEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kLongWaitMs = 10000;

// Waits (a few seconds at most) until that many threads sleep on the event: a Signal sent after this
// meets their waits.
bool WaitForSleepers(const EKVEvent& event, uint32_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The count must match exactly, so the caller passes the number of all threads expected on the
    // event. Giving up at the deadline lets a test report a failure instead of spinning forever.
    while (event.Sleepers() != count)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}
} // namespace

TEST(EKVEvent, ZeroWaitOnSetAndClearEvents)
{
    EKVEvent manual(true, "");
    EXPECT_EQ(manual.WaitForSignal(0), EKV_STATUS_TIMEOUT);
    ASSERT_EQ(manual.Signal(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(manual.WaitForSignal(0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(manual.WaitForSignal(0), EKV_STATUS_SUCCESS) << "manual reset stays set";
    EXPECT_EQ(manual.SetState(false), EKV_STATUS_SUCCESS);
    EXPECT_EQ(manual.WaitForSignal(0), EKV_STATUS_TIMEOUT);
    EXPECT_EQ(manual.SetState(true), EKV_STATUS_SUCCESS);
    EXPECT_EQ(manual.WaitForSignal(0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(manual.Clear(), EKV_STATUS_SUCCESS);
    EXPECT_EQ(manual.WaitForSignal(0), EKV_STATUS_TIMEOUT);

    EKVEvent automatic(false, "");
    // The first wait uses up this signal, so the second one times out, whereas the manual event
    // above stays set until it is cleared.
    automatic.Signal();
    EXPECT_EQ(automatic.WaitForSignal(0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(automatic.WaitForSignal(0), EKV_STATUS_TIMEOUT) << "the wait that saw it cleared it";
}

TEST(EKVEvent, GetStateAnswersThroughResultAndConsumesAutomaticSignal)
{
    EKVEvent automatic(false, "");
    // The variable keeps its value through both outcomes, because the state comes back as the
    // returned status: timeout for clear, success for set. The second GetState after one Signal
    // times out, as the first has consumed it.
    bool untouched = true;
    EXPECT_EQ(automatic.GetState(&untouched), EKV_STATUS_TIMEOUT);
    automatic.Signal();
    EXPECT_EQ(automatic.GetState(&untouched), EKV_STATUS_SUCCESS);
    EXPECT_EQ(automatic.GetState(&untouched), EKV_STATUS_TIMEOUT);
    EXPECT_TRUE(untouched);

    // The call reports success yet leaves the handle at 77, so callers cannot rely on it being
    // filled in.
    uint64_t handle = 77;
    EXPECT_EQ(automatic.GetEventObject(&handle), EKV_STATUS_SUCCESS);
    EXPECT_EQ(handle, 77u);
}

TEST(EKVEvent, TimedWaitTimesOutAfterItsTime)
{
    EKVEvent event(true, "");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(event.WaitForSignal(80), EKV_STATUS_TIMEOUT);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // One millisecond less than requested, because duration_cast drops the fraction: 79.9 ms
    // counts as 79.
    EXPECT_GE(waited, 79);
}

TEST(EKVEvent, OneSignalReleasesEveryWaiterOfAnAutomaticEvent)
{
    EKVEvent event(false, "");
    constexpr int kWaiters = 6;
    std::atomic<int> released{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kWaiters; ++i)
    {
        threads.emplace_back(
            [&]
            {
                if (event.WaitForSignal(kLongWaitMs) == EKV_STATUS_SUCCESS)
                {
                    ++released;
                }
            });
    }
    // All six must be asleep before the Signal. A wait that finds an automatic event set clears
    // it, so a thread arriving later could miss the signal and wait out its full time.
    EXPECT_TRUE(WaitForSleepers(event, kWaiters)) << "the waiters never slept on the event";
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(event.Signal(), EKV_STATUS_SUCCESS);
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(released, kWaiters);
    // Woken by the Signal, not let go at the end of their time.
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::milliseconds(kLongWaitMs / 2));
    EXPECT_EQ(event.Sleepers(), 0u);
    EXPECT_EQ(event.WaitForSignal(0), EKV_STATUS_TIMEOUT) << "clear afterwards";
}

TEST(EKVEvent, ClearedEventWithoutSignalDoesNotWakeWaiter)
{
    // A waiter must not take a Clear (or any wake-up without a Signal) for a signal.
    EKVEvent event(true, "");
    std::atomic<EKVStatus> result{0};
    std::atomic<bool> returned{false};
    std::atomic<bool> signalled{false};
    std::atomic<bool> signalledBeforeReturn{false};
    std::thread waiter(
        [&]
        {
            result = event.WaitForSignal(kLongWaitMs);
            // Sampled as soon as the wait returns. The main thread sets the flag before it calls
            // Signal, so a waiter woken by that Signal reads true, and one that left earlier reads
            // false.
            signalledBeforeReturn = signalled.load();
            returned = true;
        });
    EXPECT_TRUE(WaitForSleepers(event, 1));
    EXPECT_EQ(event.Clear(), EKV_STATUS_SUCCESS);
    // Gives a wrongly woken waiter time to return and set its flag before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(returned) << "the Clear woke the waiter";
    EXPECT_EQ(event.Sleepers(), 1u);
    signalled = true;
    event.Signal();
    waiter.join();
    EXPECT_EQ(result, EKV_STATUS_SUCCESS);
    EXPECT_TRUE(signalledBeforeReturn) << "the waiter returned before the Signal";
}

TEST(EKVEvent, AClearedEventTimesOutItsWaiter)
{
    EKVEvent event(true, "");
    event.Signal();
    event.Clear();
    EXPECT_EQ(event.WaitForSignal(150), EKV_STATUS_TIMEOUT);
}

TEST(EKVEvent, SignalWakesWaiterBeforeItsDeadline)
{
    EKVEvent event(true, "");
    std::atomic<EKVStatus> result{0};
    const auto start = std::chrono::steady_clock::now();
    std::thread waiter([&] { result = event.WaitForSignal(kLongWaitMs); });
    EXPECT_TRUE(WaitForSleepers(event, 1));
    event.Signal();
    waiter.join();
    EXPECT_EQ(result, EKV_STATUS_SUCCESS);
    // Half of the 10 second wait, so a waiter that only ran out of time cannot pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
