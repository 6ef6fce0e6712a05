/*
 * Checks what EKVAtomic's operations return and that they hold up under threads: Increment and
 * Decrement answer with the new value, Exchange with the one it replaced.
 */
#include "ekvstuff/system/EKVAtomic.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(EKVAtomic, IncrementAndDecrementReturnNewValue)
{
    int32_t s = -1;
    EXPECT_EQ(EKVAtomic::Increment(&s), 0);
    EXPECT_EQ(EKVAtomic::Decrement(&s), -1);
    uint32_t u = 0xFFFFFFFFu;
    EXPECT_EQ(EKVAtomic::Increment(&u), 0u);
    EXPECT_EQ(EKVAtomic::Decrement(&u), 0xFFFFFFFFu);
}

TEST(EKVAtomic, ExchangeReturnsPreviousValueForEveryTarget)
{
    uint32_t u = 5;
    EXPECT_EQ(EKVAtomic::Exchange(&u, 9u), 5u);
    EXPECT_EQ(u, 9u);
    int32_t s = -5;
    EXPECT_EQ(EKVAtomic::Exchange(&s, 7), -5);
    EXPECT_EQ(s, 7);
    int a = 0, b = 0;
    void* p = &a;
    EXPECT_EQ(EKVAtomic::Exchange(&p, &b), &a);
    EXPECT_EQ(p, &b);
}

TEST(EKVAtomic, ConcurrentIncrementsAreNotLost)
{
    int32_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // Four threads of 50000 increments must reach 200000; a plain read, add and write could
        // lose some when two threads read the same value.
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i)
            {
                EKVAtomic::Increment(&counter);
            }
        });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(counter, 200000);
}
