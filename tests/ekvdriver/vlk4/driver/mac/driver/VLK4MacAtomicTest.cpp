/*
 * Checks the atomic increment, decrement and swap calls, first from a single thread and then with
 * four threads working on one target. The single-thread tests pin the return convention, which is
 * the value held before the change, and the contended swap test relies on that convention to
 * account for each value it puts in. Shared data is local to each test, and results are read only
 * after the threads are joined.
 */
#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
TEST(VLK4MacAtomic, IncrementsAndDecrementsReturnTheValueBeforeTheChange)
{
    volatile int32_t signedValue = -1;
    EXPECT_EQ(VLK4AtomicIncrementInt32(&signedValue), -1);
    EXPECT_EQ(signedValue, 0);
    EXPECT_EQ(VLK4AtomicDecrementInt32(&signedValue), 0);
    EXPECT_EQ(signedValue, -1);

    // Starting at the maximum makes the increment wrap to 0 and the decrement wrap back, so both
    // cross the 32-bit boundary.
    volatile uint32_t unsignedValue = 0xFFFFFFFFu;
    EXPECT_EQ(VLK4AtomicIncrementUInt32(&unsignedValue), 0xFFFFFFFFu);
    EXPECT_EQ(unsignedValue, 0u);
    EXPECT_EQ(VLK4AtomicDecrementUInt32(&unsignedValue), 0u);
    EXPECT_EQ(unsignedValue, 0xFFFFFFFFu);
}

TEST(VLK4MacAtomic, SwapsStoreTheNewValueAndReturnTheOldOne)
{
    volatile int32_t signedValue = -5;
    EXPECT_EQ(VLK4AtomicSwapInt32(&signedValue, 7), -5);
    EXPECT_EQ(signedValue, 7);
    volatile uint32_t unsignedValue = 3;
    EXPECT_EQ(VLK4AtomicSwapUInt32(&unsignedValue, 0x80000000u), 3u);
    EXPECT_EQ(unsignedValue, 0x80000000u);
    int a = 0;
    int b = 0;
    void* volatile pointer = &a;
    EXPECT_EQ(VLK4AtomicSwapPointer(&pointer, &b), &a);
    EXPECT_EQ(pointer, &b);
}

// Every swap under contention must land: each value put in comes out exactly once, either returned
// by a later swap or left in the target at the end.
TEST(VLK4MacAtomic, ContendedSwapsLoseNoValue)
{
    constexpr uint32_t kThreads = 4;
    constexpr uint32_t kSwapsPerThread = 20000;
    volatile uint32_t target = 0;
    // One vector per thread, all created before the threads start, so no two threads write to the
    // same vector and the outer one does not reallocate under them.
    std::vector<std::vector<uint32_t>> returned(kThreads);
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < kThreads; t++)
    {
        threads.emplace_back(
            [&, t]
            {
                for (uint32_t i = 1; i <= kSwapsPerThread; i++)
                {
                    // The ranges do not overlap: thread 0 puts in 1 to 20000, thread 1 puts in
                    // 20001 to 40000, and so on up to 80000.
                    returned[t].push_back(VLK4AtomicSwapUInt32(&target, t * kSwapsPerThread + i));
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }

    // The last value swapped in was returned to nobody, so it is added here. With the initial 0
    // that makes 80001 values, which must sort to 0, 1, 2 and so on.
    std::vector<uint32_t> seen = {target};
    for (const std::vector<uint32_t>& values : returned)
    {
        seen.insert(seen.end(), values.begin(), values.end());
    }
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen.size(), kThreads * kSwapsPerThread + 1);
    for (uint32_t i = 0; i < seen.size(); i++)
    {
        ASSERT_EQ(seen[i], i) << "value " << i << " was lost or duplicated";
    }
}

TEST(VLK4MacAtomic, ContendedIncrementsCountEveryChange)
{
    volatile int32_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; i++)
                {
                    VLK4AtomicIncrementInt32(&counter);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(counter, 40000);
}
} // namespace
