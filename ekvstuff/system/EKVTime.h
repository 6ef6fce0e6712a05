#pragma once

#include <cstdint>
#include <ctime>

// The host's high-resolution monotonic counter, and sleeping.
class EKVTime
{
public:
    virtual ~EKVTime() = default;

    static uint64_t GetSystemCounter();
    static uint64_t GetSystemFrequency();
    // Milliseconds of the counter, truncated.
    static int64_t GetSystemTime();
    static uint64_t GetSystemMilliseconds();
    static uint64_t GetSystemMicroseconds();
    // Negative values sleep 0.
    static void Sleep(int32_t milliseconds);
    static void SleepInMicroseconds(int32_t microseconds);

    // Deadlines of timed waits: the monotonic clock (CLOCK_MONOTONIC) plus the time-out.
    // 0xFFFFFFFF means 365 days.
    static timespec DeadlineAfterMilliseconds(uint32_t milliseconds);
    static bool TimesUp(const timespec& deadline);

private:
    static uint64_t s_PerformanceFrequency;
    static bool s_bPerformanceInit;
};
