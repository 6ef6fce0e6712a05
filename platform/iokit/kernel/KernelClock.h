#pragma once

// The kernel's uptime clock. Absolute time counts from boot in units that clock_timebase_info
// converts to nanoseconds; it is the same clock that the program's own time services read.

#include "platform/iokit/kernel/IOKernelTypes.h"

#include <cstdint>

struct mach_timebase_info
{
    uint32_t numer; // nanoseconds = absolute time x numer / denom
    uint32_t denom;
};
typedef struct mach_timebase_info* mach_timebase_info_t;

kern_return_t clock_timebase_info(mach_timebase_info_t info);

uint64_t mach_absolute_time();
void clock_get_uptime(uint64_t* result);

void absolutetime_to_nanoseconds(uint64_t absoluteTime, uint64_t* result);
void nanoseconds_to_absolutetime(uint64_t nanoseconds, uint64_t* result);

// The absolute time interval x scaleFactor nanoseconds from now.
void clock_interval_to_deadline(uint32_t interval, uint32_t scaleFactor, uint64_t* result);
// The absolute time interval absolute-time units from now.
void clock_absolutetime_interval_to_deadline(uint64_t interval, uint64_t* result);

// A test's hold on the clock: while held, absolute time stands still but for what the test adds, so that a
// timed wait in the kernel ends exactly when the test moves the clock past its deadline, however slow the
// machine. Released, the clock runs on from where the test left it and never goes back.
void KernelClockHold();
void KernelClockAdvance(uint64_t nanoseconds);
void KernelClockRelease();
bool KernelClockHeld();
