/*
 * Provides kernel-style allocation, sleeping and logging on top of the C library and POSIX calls.
 */
#include "platform/iokit/kernel/IOLib.h"

#include <bit>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{
void SleepNanoseconds(uint64_t nanoseconds)
{
    timespec remaining{static_cast<time_t>(nanoseconds / 1000000000ull),
                       static_cast<long>(nanoseconds % 1000000000ull)};
    // An interrupted nanosleep writes back the time left, so the loop resumes with the remainder
    // rather than the full span.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}
} // namespace

void* IOMalloc(size_t size)
{
    // malloc may return null for size 0, which a caller would take for failure, so one byte is
    // requested instead.
    return std::malloc(size != 0 ? size : 1);
}

void IOFree(void* address, size_t size)
{
    std::free(address);
}

void* IOMallocAligned(size_t size, size_t alignment)
{
    // Above the highest power of two that size_t can hold, bit_ceil has no valid result.
    if (alignment > (SIZE_MAX >> 1) + 1)
    {
        return nullptr;
    }
    // posix_memalign needs a power of two that is a multiple of the pointer size: 24 becomes 32.
    alignment = alignment < sizeof(void*) ? sizeof(void*) : std::bit_ceil(alignment);
    void* address = nullptr;
    if (posix_memalign(&address, alignment, size != 0 ? size : 1) != 0)
    {
        return nullptr;
    }
    return address;
}

void IOFreeAligned(void* address, size_t size)
{
    std::free(address);
}

void IOSleep(unsigned milliseconds)
{
    SleepNanoseconds(static_cast<uint64_t>(milliseconds) * 1000000ull);
}

void IODelay(unsigned microseconds)
{
    SleepNanoseconds(static_cast<uint64_t>(microseconds) * 1000ull);
}

void IOLog(const char* format, ...)
{
    if (format == nullptr)
    {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fflush(stderr);
}
