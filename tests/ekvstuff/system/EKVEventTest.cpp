#include "ekvstuff/system/EKVEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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
    automatic.Signal();
    EXPECT_EQ(automatic.WaitForSignal(0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(automatic.WaitForSignal(0), EKV_STATUS_TIMEOUT) << "the wait that saw it cleared it";
}

TEST(EKVEvent, GetStateAnswersThroughResultAndConsumesAutomaticSignal)
{
    EKVEvent automatic(false, "");
    bool untouched = true;
    EXPECT_EQ(automatic.GetState(&untouched), EKV_STATUS_TIMEOUT);
    automatic.Signal();
    EXPECT_EQ(automatic.GetState(&untouched), EKV_STATUS_SUCCESS);
    EXPECT_EQ(automatic.GetState(&untouched), EKV_STATUS_TIMEOUT);
    EXPECT_TRUE(untouched);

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
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 79);
}

TEST(EKVEvent, OneSignalReleasesEveryWaiterOfAnAutomaticEvent)
{
    EKVEvent event(false, "");
    constexpr int kWaiters = 6;
    std::atomic<int> waiting{0};
    std::atomic<int> released{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kWaiters; ++i)
    {
        threads.emplace_back([&] {
            ++waiting;
            if (event.WaitForSignal(10000) == EKV_STATUS_SUCCESS)
            {
                ++released;
            }
        });
    }
    while (waiting < kWaiters)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Give the waiters time to reach the condition wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    event.Signal();
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(released, kWaiters);
    EXPECT_EQ(event.WaitForSignal(0), EKV_STATUS_TIMEOUT) << "clear afterwards";
}

TEST(EKVEvent, ClearedEventWithoutSignalDoesNotWakeWaiter)
{
    // A waiter must not take a Clear (or any wake-up without a Signal) for a signal.
    EKVEvent event(true, "");
    std::atomic<EKVStatus> result{0};
    std::thread waiter([&] { result = event.WaitForSignal(150); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Clear();
    waiter.join();
    EXPECT_EQ(result, EKV_STATUS_TIMEOUT);
}

TEST(EKVEvent, SignalWakesWaiterBeforeItsDeadline)
{
    EKVEvent event(true, "");
    std::atomic<EKVStatus> result{0};
    const auto start = std::chrono::steady_clock::now();
    std::thread waiter([&] { result = event.WaitForSignal(10000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Signal();
    waiter.join();
    EXPECT_EQ(result, EKV_STATUS_SUCCESS);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
