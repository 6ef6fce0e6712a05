#pragma once

#include "platform/iokit/kernel/KernelClock.h"

// Holds the kernel clock for as long as it lives: the driver's timed waits then end only when the test
// moves the clock on, never because a busy machine was slow.
struct HeldKernelClock
{
    HeldKernelClock() { KernelClockHold(); }
    ~HeldKernelClock() { KernelClockRelease(); }
    HeldKernelClock(const HeldKernelClock&) = delete;
    HeldKernelClock& operator=(const HeldKernelClock&) = delete;
};
