#pragma once

// Kernel memory, sleeping and the kernel log.

#include "platform/iokit/kernel/IOKernelTypes.h"

#include <cstddef>

void* IOMalloc(size_t size);
void IOFree(void* address, size_t size);
// Alignment 0 or below the pointer size gives the allocator's natural alignment; other values are
// rounded up to a power of two.
void* IOMallocAligned(size_t size, size_t alignment);
void IOFreeAligned(void* address, size_t size);

// Blocks the calling thread for at least the given time.
void IOSleep(unsigned milliseconds);
void IODelay(unsigned microseconds);

// The kernel log: one formatted line per call, as the system log would show it. The stand-in writes
// it to the standard error stream.
void IOLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
