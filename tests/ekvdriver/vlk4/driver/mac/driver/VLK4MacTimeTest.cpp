/*
 * Compares the driver's clock and sleep calls with CLOCK_MONOTONIC, read directly by a helper. The
 * clock tests place the driver's reading between two of the helper's, so they need no tolerance.
 * The sleep tests set only a lower limit, since a sleep may run long.
 */
#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace
{
uint64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

// The program's own time services count CLOCK_MONOTONIC in nanoseconds; the driver's counter must be
// the same clock at the same frequency, so that times from both sides compare.
TEST(VLK4MacTime, TheCounterIsTheMonotonicClockInNanoseconds)
{
    EXPECT_EQ(VLK4GetSystemFrequency(), 1000000000u);
    const uint64_t before = MonotonicNanoseconds();
    const uint64_t counter = VLK4GetSystemCounter();
    const uint64_t after = MonotonicNanoseconds();
    EXPECT_GE(counter, before);
    EXPECT_LE(counter, after);
}

TEST(VLK4MacTime, SystemTimeIsTheUptimeInMicroseconds)
{
    // Dividing drops the fraction but keeps the order of the readings, so the bracket still holds
    // in whole microseconds.
    const uint64_t before = MonotonicNanoseconds() / 1000;
    const uint64_t time = VLK4GetSystemTime();
    const uint64_t after = MonotonicNanoseconds() / 1000;
    EXPECT_GE(time, before);
    EXPECT_LE(time, after);
}

TEST(VLK4MacTime, SleepsAreRoundedUpToWholeMilliseconds)
{
    struct Case
    {
        uint32_t microseconds;
        uint32_t milliseconds;
    };
    // The last case is 4294967295 microseconds. Adding 999 in 32 bits before dividing would wrap
    // to 998 and give 0 instead of 4294968.
    const Case cases[] = {{0, 0}, {1, 1}, {999, 1}, {1000, 1}, {1001, 2}, {2000, 2}, {0xFFFFFFFFu, 4294968}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(VLK4SleepMilliseconds(c.microseconds), c.milliseconds) << c.microseconds;
    }
}

TEST(VLK4MacTime, ASleepLastsAtLeastItsRoundedTime)
{
    uint64_t start = MonotonicNanoseconds();
    // 1001 microseconds round up to 2 milliseconds, the 2000000 nanoseconds expected below.
    VLK4Sleep(1001);
    EXPECT_GE(MonotonicNanoseconds() - start, 2000000u);

    start = MonotonicNanoseconds();
    VLK4Sleep(1);
    EXPECT_GE(MonotonicNanoseconds() - start, 1000000u);
}
} // namespace
