#include "platform/sim/SimTimeCode.h"

#include <gtest/gtest.h>

namespace
{

struct Expected
{
    uint64_t count;
    uint32_t base;
    bool dropFrame;
    uint32_t hours;
    uint32_t minutes;
    uint32_t seconds;
    uint32_t frames;
};

TEST(SimTimeCodeTest, CountsReadAsTheirTimeCode)
{
    const Expected cases[] = {
        {0, 24, false, 0, 0, 0, 0},
        {23, 24, false, 0, 0, 0, 23},
        {24, 24, false, 0, 0, 1, 0},
        {86400 * 25 - 1, 25, false, 23, 59, 59, 24},
        // 24 hours later the time of day starts over.
        {86400 * 25, 25, false, 0, 0, 0, 0},
        // Drop frame: frame numbers 0 and 1 are skipped at each minute but every tenth.
        {1799, 30, true, 0, 0, 59, 29},
        {1800, 30, true, 0, 1, 0, 2},
        {3597, 30, true, 0, 1, 59, 29},
        {3598, 30, true, 0, 2, 0, 2},
        {17981, 30, true, 0, 9, 59, 29},
        {17982, 30, true, 0, 10, 0, 0},
        {17983, 30, true, 0, 10, 0, 1},
        {17982 + 1800, 30, true, 0, 11, 0, 2},
        {107892, 30, true, 1, 0, 0, 0},
        {24 * 107892, 30, true, 0, 0, 0, 0},
        // Without drop frame, 29.97 counts like 30.
        {1800, 30, false, 0, 1, 0, 0},
    };
    for (const Expected& c : cases)
    {
        SCOPED_TRACE(c.count);
        const SimTimeCode::Fields fields = SimTimeCode::FromCount(c.count, c.base, c.dropFrame);
        EXPECT_EQ(c.hours, fields.hours);
        EXPECT_EQ(c.minutes, fields.minutes);
        EXPECT_EQ(c.seconds, fields.seconds);
        EXPECT_EQ(c.frames, fields.frames);
    }
}

TEST(SimTimeCodeTest, FramesStartAtOneHour)
{
    const SimTimeCode::Fields first = SimTimeCode::OfFrame(1, SimFrameRate(24000, 1001));
    EXPECT_EQ(0x01000000u, SimTimeCode::Binary(first));
    EXPECT_EQ(0x01000017u, SimTimeCode::Binary(SimTimeCode::OfFrame(24, SimFrameRate(24, 1))));
    EXPECT_EQ(0x01000100u, SimTimeCode::Binary(SimTimeCode::OfFrame(26, SimFrameRate(25, 1))));
    // At 29.97 the hour is a drop-frame hour: a minute in, frame numbers 0 and 1 are skipped.
    EXPECT_EQ(0x01010002u, SimTimeCode::Binary(SimTimeCode::OfFrame(1801, SimFrameRate(30000, 1001))));
}

TEST(SimTimeCodeTest, TheBinaryFormHasOneByteEach)
{
    EXPECT_EQ(0x173B3B1Du, SimTimeCode::Binary(SimTimeCode::Fields{23, 59, 59, 29}));
    EXPECT_EQ(0x01020304u, SimTimeCode::Binary(SimTimeCode::Fields{1, 2, 3, 4}));
}

} // namespace
