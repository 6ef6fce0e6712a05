/*
 * Measures device time from the host's uptime since construction, or from an atomic counter that
 * Advance alone moves when the clock is manual.
 */
#include "platform/sim/SimDeviceClock.h"

#include "platform/iokit/kernel/KernelClock.h"

// A frequency of 0 is taken as 1.
SimDeviceClock::SimDeviceClock(uint64_t frequency, bool manual)
    : mFrequency(frequency != 0 ? frequency : 1), mManual(manual), mStartNanoseconds(0), mManualTicks(0)
{
    absolutetime_to_nanoseconds(mach_absolute_time(), &mStartNanoseconds);
}

uint64_t SimDeviceClock::Frequency() const
{
    return mFrequency;
}

bool SimDeviceClock::IsManual() const
{
    return mManual;
}

uint64_t SimDeviceClock::Ticks() const
{
    if (mManual)
    {
        return mManualTicks.load();
    }
    uint64_t now = 0;
    absolutetime_to_nanoseconds(mach_absolute_time(), &now);
    // At 48000 counts per second, 1.5 s gives 48000 for the whole second and 24000 for the rest,
    // 72000 in all.
    const uint64_t elapsed = now - mStartNanoseconds;
    // Seconds and the rest apart, so that the product cannot overflow.
    return elapsed / 1000000000ull * mFrequency + elapsed % 1000000000ull * mFrequency / 1000000000ull;
}

void SimDeviceClock::Advance(uint64_t ticks)
{
    if (mManual)
    {
        mManualTicks.fetch_add(ticks);
    }
}
