/*
 * Checks the flag a log's constructor raises, and the exact text and elapsed times a time log
 * prints. Printed text is caught by running a callable while stdout is captured, so the expected
 * strings include the newline. Elapsed times are held between bounds made from clock readings
 * taken just before and after each call. Those readings must keep their places around the calls,
 * or the bounds no longer hold.
 */
#include "ekvstuff/system/EKVTimeLog.h"
#include "ekvstuff/system/EKVLog.h"
#include "ekvstuff/system/EKVTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace
{
template <typename Action> std::string Printed(Action action)
{
    testing::internal::CaptureStdout();
    action();
    // Pushes buffered text out while stdout is still redirected, so that it lands in the capture.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST(EKVLog, ConstructionMarksTheLogSetUp)
{
    // Nothing else in this program makes a log.
    EXPECT_FALSE(EKVLog::bInitialized);
    EKVLog log;
    EXPECT_TRUE(EKVLog::bInitialized);
    EKVLog second;
    EXPECT_TRUE(EKVLog::bInitialized);
}

TEST(EKVTimeLog, NameKeepsItsFirst63Characters)
{
    // The name has 100 characters; an 'x' in the output would mean the cut came too late.
    const std::string name = std::string(63, 'n') + std::string(37, 'x');
    EKVTimeLog log(name.c_str());
    EXPECT_EQ(Printed([&] { log.PrintReset(); }), std::string(63, 'n') + " - Reset\n");

    EKVTimeLog unnamed;
    EXPECT_EQ(Printed([&] { unnamed.PrintReset(); }), " - Reset\n");
}

// Every reading is bracketed by clock readings taken around the calls, so no timing assumption enters.
TEST(EKVTimeLog, PrintsMicrosecondsSinceTheStart)
{
    const uint64_t beforeStart = EKVTime::GetSystemMicroseconds();
    EKVTimeLog log("load");
    const uint64_t afterStart = EKVTime::GetSystemMicroseconds();
    EKVTime::Sleep(20);

    const uint64_t beforeFirst = EKVTime::GetSystemMicroseconds();
    const std::string first = Printed([&] { log.PrintDelta(false); });
    const uint64_t afterFirst = EKVTime::GetSystemMicroseconds();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(first, match, std::regex("load = ([0-9]+)\n"))) << first;
    // The smallest possible time runs from the latest start to the earliest reading, the largest
    // from the earliest start to the latest reading. With a start between 100 and 103 and a
    // reading between 20110 and 20120, the value must lie in 20007 to 20020.
    EXPECT_GE(std::stoull(match[1]), beforeFirst - afterStart);
    EXPECT_LE(std::stoull(match[1]), afterFirst - beforeStart);
    EXPECT_GE(std::stoull(match[1]), 19000u);

    const uint64_t beforeReset = EKVTime::GetSystemMicroseconds();
    const std::string tagged = Printed([&] { log.PrintDelta("parse", true); });
    const uint64_t afterReset = EKVTime::GetSystemMicroseconds();
    ASSERT_TRUE(std::regex_match(tagged, match, std::regex("load-parse = ([0-9]+)\n"))) << tagged;
    // Had the restart come first, the value would miss the 20 ms slept above.
    EXPECT_GE(std::stoull(match[1]), beforeReset - afterStart) << "printed before the restart";

    EKVTime::Sleep(5);
    const uint64_t beforeDelta = EKVTime::GetSystemMicroseconds();
    const uint32_t sinceReset = log.GetDelta(true);
    const uint64_t afterDelta = EKVTime::GetSystemMicroseconds();
    EXPECT_GE(sinceReset, beforeDelta - afterReset);
    EXPECT_LE(sinceReset, afterDelta - beforeReset);

    const uint32_t sinceGetDelta = log.GetDelta(false);
    const uint64_t afterSecond = EKVTime::GetSystemMicroseconds();
    // Without that restart the value would still include the 5 ms sleep.
    EXPECT_LE(sinceGetDelta, afterSecond - beforeDelta) << "GetDelta(true) restarted the clock";

    EKVTime::Sleep(2);
    const uint64_t beforeManual = EKVTime::GetSystemMicroseconds();
    log.Reset();
    const uint32_t sinceManual = log.GetDelta(false);
    EXPECT_LE(sinceManual, EKVTime::GetSystemMicroseconds() - beforeManual);
}
