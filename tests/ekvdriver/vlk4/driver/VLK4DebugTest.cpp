/*
 * Pins down the debug calls as the driver build answers them: the log fails to open, the group
 * calls return -5, reports vanish, and an assertion's text still reaches standard error.
 */
#include "ekvdriver/vlk4/driver/VLK4Debug.h"

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// The kernel has no shared memory, so its copy of the debug log never opens and records nothing.
TEST(VLK4Debug, TheLogNeverOpensAndNoGroupIsActive)
{
    EXPECT_EQ(EKVDebugOpen(), -2);
    EXPECT_EQ(EKVDebugClose(), 2);
    EXPECT_FALSE(EKVDebugIsActive(0));
    EXPECT_FALSE(EKVDebugIsActive(1));
    EXPECT_FALSE(EKVDebugIsDebugBuild());
    // The preset 7 must survive the failing call, which leaves the caller's output alone.
    uint32_t mask = 7;
    EXPECT_EQ(EKVDebugGetDestination(1, &mask), -5);
    EXPECT_EQ(mask, 7u);
    EXPECT_EQ(EKVDebugSetDestination(1, 2), -5);
    EXPECT_EQ(EKVDebugEnable(1, 2), -5);
    EXPECT_EQ(EKVDebugDisable(1, 2), -5);
}

TEST(VLK4Debug, ReportsAreDroppedAndAssertionsGoToTheKernelLog)
{
    ::testing::internal::CaptureStderr();
    EKVDebugReport(1, 3, __FILE__, __LINE__, "VLK4Root::%s: %d", "SendMessage", 5);
    EKVDebugAssert(__FILE__, __LINE__, "root != nullptr");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "root != nullptr\n");
}

TEST(VLK4Debug, TimeIsTheSystemTimeInMicroseconds)
{
    // Two system-time readings bracket the debug reading, so the test needs no tolerance; equal
    // values pass too.
    const uint64_t before = VLK4GetSystemTime();
    const uint64_t time = EKVDebugTime();
    EXPECT_GE(time, before);
    EXPECT_LE(time, VLK4GetSystemTime());
}
} // namespace
