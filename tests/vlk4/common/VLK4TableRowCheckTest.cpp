#include "vlk4/common/VLK4TableRowCheck.h"

#include "tests/vlk4/common/VLK4DebugLogWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The row check that the static information tables share: a row that carries its value passes quietly,
// a row that carries another id is refused with exactly one report.

TEST(VLK4TableRowCheckTest, MatchingRowPassesWithoutReport)
{
    VLK4DebugLogWatch log;
    for (uint32_t value : {1u, 17u, 231u})
    {
        EXPECT_TRUE(VLK4TableRowCheck::RowMatches(value, value, __FILE__, __LINE__,
                                                  "VLK4TableRowCheckTest::Matching - bad row"));
    }
    EXPECT_EQ(log.CountAny("VLK4TableRowCheckTest::Matching"), 0);
}

TEST(VLK4TableRowCheckTest, DisagreeingRowIsRefusedAndReportedOnce)
{
    VLK4DebugLogWatch log;
    EXPECT_FALSE(VLK4TableRowCheck::RowMatches(26, 27, __FILE__, __LINE__,
                                               "VLK4TableRowCheckTest::Disagreeing - bad video format"));
    EXPECT_EQ(log.Count("VLK4TableRowCheckTest::Disagreeing - bad video format 26", 1, 4), 1);
    EXPECT_EQ(log.CountAny("VLK4TableRowCheckTest::Disagreeing"), 1);

    // Each refusal is a report of its own.
    EXPECT_FALSE(VLK4TableRowCheck::RowMatches(26, -1, __FILE__, __LINE__,
                                               "VLK4TableRowCheckTest::Disagreeing - bad video format"));
    EXPECT_EQ(log.Count("VLK4TableRowCheckTest::Disagreeing - bad video format 26", 1, 4), 2);
}

TEST(VLK4TableRowCheckTest, WideRowIdsDoNotAliasTheValue)
{
    // An id that equals the value only in its low 32 bits is still another id.
    VLK4DebugLogWatch log;
    EXPECT_FALSE(VLK4TableRowCheck::RowMatches(5, 0x100000005LL, __FILE__, __LINE__,
                                               "VLK4TableRowCheckTest::Wide - bad row"));
    EXPECT_EQ(log.Count("VLK4TableRowCheckTest::Wide - bad row 5", 1, 4), 1);
}
