// The clock tick's state transition of a register sequence, row by row, and the state names.

#include "ekvdriver/vlk4/driver/VLK4RegSequence.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr uint32_t kOpen = VLK4_RegSequence_Open;
constexpr uint32_t kStart = VLK4_RegSequence_Start;
constexpr uint32_t kFill = VLK4_RegSequence_Fill;
constexpr uint32_t kRun = VLK4_RegSequence_Run;
constexpr uint32_t kFlush = VLK4_RegSequence_Flush;
constexpr uint32_t kStop = VLK4_RegSequence_Stop;
constexpr uint32_t kDrop = VLK4_RegSequence_Drop;
constexpr uint32_t kDead = VLK4_RegSequence_Dead;

// One case: the clock before the tick, the pipeline depth and the tick's time, then what the
// transition must leave behind and return. The initializers are positional, so the order of the
// fields matters.
struct Row
{
    const char* what;
    // Before the tick.
    uint32_t state;
    uint32_t fill;
    // A start or stop time of 0 means that none is set.
    int64_t start;
    int64_t stop;
    uint32_t depth;
    uint64_t now;
    // After it; run start and stop count begin at 99 so that an untouched one shows.
    uint32_t nextState;
    // The transition resets this counter when filling begins and lowers it by one when it flushes
    // a stage, but does not raise it; the caller does that after a fill tick.
    uint32_t nextFill;
    // Filling records the start time, even though it begins earlier; going straight from start to
    // run records the tick itself, as in the row with the full pipeline: 9, not 10.
    uint64_t runStart;
    // On entering flush this is the later of the tick and the stop time: a stop time of 20 gives
    // 20 at tick 19 but 25 at tick 25. Going from start, run or flush to stop records the tick.
    uint64_t stopCount;
    // What the transition returns: whether the sequence's tasks are to run on this tick.
    bool executes;
};

// Worked out by hand from the transition rules; run start and stop count begin at 99.
constexpr Row kRows[] = {
    {"open without a start time rests in stop", kOpen, 0, 0, 0, 2, 5, kStop, 0, 99, 99, false},
    {"open with a start time arms at once", kOpen, 0, 10, 0, 2, 5, kStart, 0, 99, 99, false},
    {"stop without a start time is idle", kStop, 3, 0, 0, 2, 5, kStop, 3, 99, 99, false},
    {"stop armed resets the fill counter and starts filling", kStop, 3, 10, 0, 2, 8, kFill, 0, 10, 99, true},
    {"start before start minus depth is idle", kStart, 0, 10, 0, 2, 7, kStart, 0, 99, 99, false},
    {"start at start minus depth fills", kStart, 0, 10, 0, 2, 8, kFill, 0, 10, 99, true},
    {"start after its stop time stops", kStart, 0, 10, 6, 2, 7, kStop, 0, 99, 7, false},
    {"start with the pipeline full runs at once", kStart, 2, 10, 0, 2, 9, kRun, 2, 9, 99, true},
    {"start with depth 0 runs at its start time", kStart, 0, 5, 0, 0, 5, kRun, 0, 5, 99, true},
    {"fill below the depth keeps filling", kFill, 1, 10, 0, 2, 9, kFill, 1, 10, 99, true},
    {"fill complete runs", kFill, 2, 10, 0, 2, 10, kRun, 2, 10, 99, true},
    {"fill complete near the stop time flushes", kFill, 2, 10, 11, 2, 10, kFlush, 1, 10, 11, true},
    {"run without a stop time executes", kRun, 2, 10, 0, 2, 50, kRun, 2, 99, 99, true},
    {"run not yet at stop minus depth executes", kRun, 2, 10, 20, 2, 18, kRun, 2, 99, 99, true},
    {"run past stop minus depth flushes", kRun, 2, 10, 20, 2, 19, kFlush, 1, 99, 20, true},
    {"run past stop minus depth with nothing filled stops", kRun, 0, 10, 20, 2, 19, kStop, 0, 99, 19, false},
    {"drop executes like run and stays drop", kDrop, 2, 10, 0, 2, 30, kDrop, 2, 99, 99, true},
    {"drop past stop minus depth flushes", kDrop, 1, 10, 20, 2, 25, kFlush, 0, 99, 25, true},
    {"flush with stages left executes", kFlush, 1, 10, 20, 2, 20, kFlush, 0, 99, 20, true},
    {"flush with nothing left stops", kFlush, 0, 10, 20, 2, 21, kStop, 0, 99, 21, false},
    {"dead is idle", kDead, 1, 10, 20, 2, 21, kDead, 1, 99, 99, false},
    {"an unknown state is idle", 0x1234, 1, 10, 20, 2, 21, 0x1234, 1, 99, 99, false},
};

// The rows pin both edges. With start 10 and depth 2, filling begins at tick 8 and not at 7; with
// stop 20 and depth 2, tick 18 still runs and tick 19 is the first to flush.
TEST(VLK4RegSequenceTransitionTest, EveryRowOfTheTransition)
{
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.what);
        VLK4RegSequenceClock clock = {row.state, row.fill, row.start, row.stop, 99, 99};
        EXPECT_EQ(row.executes, VLK4RegSequenceTransition(&clock, row.depth, row.now));
        EXPECT_EQ(row.nextState, clock.state);
        EXPECT_EQ(row.nextFill, clock.fillCounter);
        EXPECT_EQ(row.runStart, clock.runStartCount);
        EXPECT_EQ(row.stopCount, clock.stopCount);
        // The two times are inputs only, so a tick must leave them as they were in every row.
        EXPECT_EQ(row.start, clock.startTime);
        EXPECT_EQ(row.stop, clock.stopTime);
    }
}

TEST(VLK4RegSequenceTransitionTest, DepthTwoFillsTwoTicksBeforeItsStartTimeAndRunsFromIt)
{
    // The fill counter rises after each fill tick, as the deferred pass does.
    VLK4RegSequenceClock clock = {kStop, 0, 10, 0, 0, 0};
    // Start 10 less depth 2 is 8. Tick 7 is too early and only arms the clock, ticks 8 and 9 fill
    // the two stages, and tick 10 finds the counter at 2 and runs.
    const uint32_t expected[] = {kStart, kFill, kFill, kRun, kRun};
    for (uint64_t now = 7; now <= 11; now++)
    {
        VLK4RegSequenceTransition(&clock, 2, now);
        EXPECT_EQ(expected[now - 7], clock.state) << "at " << now;
        if (clock.state == kFill)
        {
            EXPECT_EQ(10u, clock.runStartCount);
            // Without this the counter would stay at 0, never reach the depth of 2, and the clock
            // would keep filling.
            clock.fillCounter++;
        }
    }
    EXPECT_EQ(10u, clock.runStartCount);
}

TEST(VLK4RegSequenceTransitionTest, StateCodesAndTexts)
{
    struct Name
    {
        uint32_t state;
        uint32_t code;
        const char* text;
    };
    // The texts are padded with spaces to five characters each. 0, 0x3 and 0x80 stand for values
    // that are not a state, and these get code 0 and the text for none.
    const Name names[] = {{kOpen, 1, "open "}, {kStart, 2, "start"}, {kFill, 3, "fill "},
                          {kRun, 4, "run  "},  {kFlush, 5, "flush"}, {kStop, 6, "stop "},
                          {kDrop, 7, "drop "}, {kDead, 8, "dead "},  {0, 0, "none "},
                          {0x3, 0, "none "},   {0x80, 0, "none "}};
    for (const Name& name : names)
    {
        EXPECT_EQ(name.code, VLK4RegSequenceStateCode(name.state)) << name.state;
        EXPECT_STREQ(name.text, VLK4RegSequenceStateString(name.state)) << name.state;
    }
}

} // namespace
