/*
 * Keeps absolute time as CLOCK_MONOTONIC nanoseconds plus an offset, or as a frozen value while
 * the clock is held. The deadline and uptime calls all read it through mach_absolute_time, so a
 * hold affects them alike.
 */
#include "platform/iokit/kernel/KernelClock.h"

#include <atomic>
#include <ctime>

namespace
{
std::atomic<bool> sHeld{false};
std::atomic<uint64_t> sHeldTime{0};
// What the clock runs ahead of the monotonic clock after a hold that the test moved on faster.
std::atomic<uint64_t> sAhead{0};

uint64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}
} // namespace

// The stand-in's absolute time is the monotonic clock in nanoseconds, so one unit is one nanosecond.
kern_return_t clock_timebase_info(mach_timebase_info_t info)
{
    if (info == nullptr)
    {
        return KERN_INVALID_ARGUMENT;
    }
    info->numer = 1;
    info->denom = 1;
    return KERN_SUCCESS;
}

uint64_t mach_absolute_time()
{
    if (sHeld.load())
    {
        return sHeldTime.load();
    }
    return MonotonicNanoseconds() + sAhead.load();
}

void clock_get_uptime(uint64_t* result)
{
    if (result != nullptr)
    {
        *result = mach_absolute_time();
    }
}

void absolutetime_to_nanoseconds(uint64_t absoluteTime, uint64_t* result)
{
    if (result != nullptr)
    {
        *result = absoluteTime;
    }
}

void nanoseconds_to_absolutetime(uint64_t nanoseconds, uint64_t* result)
{
    if (result != nullptr)
    {
        *result = nanoseconds;
    }
}

// The interval is widened before multiplying: 5000 x 1000000 is 5000000000, which would overflow
// 32 bits.
void clock_interval_to_deadline(uint32_t interval, uint32_t scaleFactor, uint64_t* result)
{
    if (result != nullptr)
    {
        *result = mach_absolute_time() + static_cast<uint64_t>(interval) * scaleFactor;
    }
}

void clock_absolutetime_interval_to_deadline(uint64_t interval, uint64_t* result)
{
    if (result != nullptr)
    {
        *result = mach_absolute_time() + interval;
    }
}

void KernelClockHold()
{
    // The time is stored before the flag, so a reader that sees the hold also sees its time.
    // Holding again while held keeps the same time.
    sHeldTime.store(mach_absolute_time());
    sHeld.store(true);
}

void KernelClockAdvance(uint64_t nanoseconds)
{
    sHeldTime.fetch_add(nanoseconds);
}

void KernelClockRelease()
{
    const uint64_t held = sHeldTime.load();
    const uint64_t running = MonotonicNanoseconds() + sAhead.load();
    // Only a lead is carried over. Held at 1000 and advanced by 500 while the running clock
    // reaches 1200, 300 is added and time continues from 1500; had it reached 1800, the clock
    // would resume there with no change.
    if (held > running)
    {
        sAhead.fetch_add(held - running);
    }
    sHeld.store(false);
}

bool KernelClockHeld()
{
    return sHeld.load();
}
