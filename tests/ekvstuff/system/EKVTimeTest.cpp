#include "ekvstuff/system/EKVTime.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(EKVTime, CounterCountsNanosecondsAndIsMonotonic)
{
    EXPECT_EQ(EKVTime::GetSystemFrequency(), 1000000000u);
    const uint64_t first = EKVTime::GetSystemCounter();
    EKVTime::Sleep(5);
    const uint64_t second = EKVTime::GetSystemCounter();
    EXPECT_GE(second - first, 5000000u);
}

TEST(EKVTime, MillisecondAndMicrosecondTimesAgree)
{
    const int64_t ms = EKVTime::GetSystemTime();
    const uint64_t ms2 = EKVTime::GetSystemMilliseconds();
    const uint64_t us = EKVTime::GetSystemMicroseconds();
    EXPECT_LE(static_cast<uint64_t>(ms), ms2);
    // The three readings are taken one after the other: a second apart at the most even on a loaded
    // machine, while a wrong unit would put them a thousandfold apart.
    EXPECT_LT(ms2 - static_cast<uint64_t>(ms), 1000u);
    EXPECT_LT(us / 1000 - ms2, 1000u);
}

TEST(EKVTime, NegativeSleepsReturnAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    EKVTime::Sleep(-5);
    EKVTime::SleepInMicroseconds(-5);
    // A negative time taken as unsigned would sleep for weeks; a second is far from that on any machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(EKVTime, DeadlinesCarryIntoSecondsAndInfiniteIsAYear)
{
    const timespec a = EKVTime::DeadlineAfterMilliseconds(1999);
    EXPECT_LT(a.tv_nsec, 1000000000L);
    EXPECT_FALSE(EKVTime::TimesUp(a));
    const timespec past = EKVTime::DeadlineAfterMilliseconds(0);
    EXPECT_TRUE(EKVTime::TimesUp(past));
    const timespec now = EKVTime::DeadlineAfterMilliseconds(0);
    const timespec year = EKVTime::DeadlineAfterMilliseconds(0xFFFFFFFFu);
    EXPECT_GE(year.tv_sec - now.tv_sec, 31536000 - 1);
    EXPECT_EQ(year.tv_nsec, 0);
}
