// Time and sleeping for the portable core.

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include "platform/iokit/kernel/IOLib.h"
#include "platform/iokit/kernel/KernelClock.h"

namespace
{
constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;
} // namespace

uint64_t VLK4GetSystemCounter()
{
    uint64_t now = 0;
    clock_get_uptime(&now);
    return now;
}

// Counts of the uptime clock per second: the time base tells how many nanoseconds a count is.
uint64_t VLK4GetSystemFrequency()
{
    mach_timebase_info info{};
    if (clock_timebase_info(&info) != KERN_SUCCESS || info.numer == 0)
    {
        return kNanosecondsPerSecond;
    }
    return kNanosecondsPerSecond * info.denom / info.numer;
}

uint64_t VLK4GetSystemTime()
{
    uint64_t nanoseconds = 0;
    absolutetime_to_nanoseconds(VLK4GetSystemCounter(), &nanoseconds);
    return nanoseconds / 1000;
}

void VLK4Sleep(uint32_t microseconds)
{
    IOSleep(VLK4SleepMilliseconds(microseconds));
}
