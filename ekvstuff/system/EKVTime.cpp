/*
 * Reads the monotonic clock as a nanosecond counter and derives from it scaled times, sleeps and
 * the absolute deadlines of timed waits. The microsecond reading and the floating-point
 * millisecond reading divide by a frequency that is computed on first use and kept in two statics.
 * Deadlines are plain timespec values, meaningful only against the same clock, which TimesUp reads
 * again to compare.
 */
#include "ekvstuff/system/EKVTime.h"

#include <cerrno>
#include <ctime>

uint64_t EKVTime::s_PerformanceFrequency = 0;
bool EKVTime::s_bPerformanceInit = false;

namespace
{
constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;

// The counter is CLOCK_MONOTONIC read in nanoseconds, so one tick is one nanosecond.
uint64_t CounterToNanoseconds(uint64_t ticks)
{
    return ticks;
}

// 1000000000 ticks last 1000000000 ns, so the result is 10^18 / 10^9 = 1000000000 ticks per
// second.
uint64_t ComputeFrequency()
{
    const uint64_t nanoseconds = CounterToNanoseconds(1000000000ull);
    return 1000000000000000000ull / nanoseconds;
}

void SleepFor(uint64_t nanoseconds)
{
    timespec remaining{static_cast<time_t>(nanoseconds / kNanosecondsPerSecond),
                       static_cast<long>(nanoseconds % kNanosecondsPerSecond)};
    // nanosleep stores the unslept time back into remaining, so a sleep interrupted by a signal
    // goes on with the rest instead of starting over; other errors end it.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}
} // namespace

uint64_t EKVTime::GetSystemCounter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t EKVTime::GetSystemFrequency()
{
    if (!s_bPerformanceInit)
    {
        s_PerformanceFrequency = ComputeFrequency();
        s_bPerformanceInit = true;
    }
    return s_PerformanceFrequency;
}

int64_t EKVTime::GetSystemTime()
{
    return static_cast<int64_t>(CounterToNanoseconds(GetSystemCounter()) / 1000000ull);
}

uint64_t EKVTime::GetSystemMilliseconds()
{
    const uint64_t frequency = GetSystemFrequency();
    if (frequency == 0)
    {
        return 0;
    }
    // The division is done in floating point to keep the fraction of a second: 2500000000 ticks
    // become 2.5, then 2500.
    return static_cast<uint64_t>(static_cast<double>(GetSystemCounter()) / static_cast<double>(frequency) * 1000.0);
}

uint64_t EKVTime::GetSystemMicroseconds()
{
    const uint64_t frequency = GetSystemFrequency();
    if (frequency == 0)
    {
        return 0;
    }
    return static_cast<uint64_t>(static_cast<double>(GetSystemCounter()) / static_cast<double>(frequency) *
                                 1000000.0);
}

void EKVTime::Sleep(int32_t milliseconds)
{
    // Widened before multiplying, because already 5000 ms are 5000000000 ns, more than 32 bits
    // hold.
    SleepFor(milliseconds > 0 ? static_cast<uint64_t>(milliseconds) * 1000000ull : 0);
}

void EKVTime::SleepInMicroseconds(int32_t microseconds)
{
    SleepFor(microseconds > 0 ? static_cast<uint64_t>(microseconds) * 1000ull : 0);
}

timespec EKVTime::DeadlineAfterMilliseconds(uint32_t milliseconds)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    if (milliseconds == 0xFFFFFFFFu)
    {
        deadline.tv_sec += 31536000;
        deadline.tv_nsec = 0;
        return deadline;
    }
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // Both parts are below one second, so a single carry is enough: 700000000 ns plus 1500 ms
    // gives one second and 1200000000 ns, which becomes two seconds and 200000000 ns.
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
}

bool EKVTime::TimesUp(const timespec& deadline)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec);
}
