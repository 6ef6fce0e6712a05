/*
 * Checks a timer's elapsed time and timeout before a start, while running, after a stop and after
 * a reset.
 */
#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVTime.h"

#include <gtest/gtest.h>

TEST(EKVTimer, NeverStartedTimerHasElapsedNothing)
{
    EKVTimer timer;
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.ElapsedTime(), 0u);
    // Zero elapsed time already reaches a limit of 0: the limit itself counts as a timeout.
    EXPECT_TRUE(timer.Timeout(0));
    EXPECT_FALSE(timer.Timeout(1));
}

TEST(EKVTimer, StopFreezesElapsedTimeAndResetClearsIt)
{
    EKVTimer timer;
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    EKVTime::Sleep(20);
    // One less than the sleep allows for rounding; there is no upper bound because a sleep may
    // overrun.
    EXPECT_GE(timer.ElapsedTime(), 19u);
    EXPECT_TRUE(timer.Timeout(19));
    timer.Stop();
    const uint64_t frozen = timer.ElapsedTime();
    EKVTime::Sleep(15);
    EXPECT_EQ(timer.ElapsedTime(), frozen);
    timer.Reset();
    EXPECT_EQ(timer.ElapsedTime(), 0u);
    EXPECT_FALSE(timer.IsRunning());
}
