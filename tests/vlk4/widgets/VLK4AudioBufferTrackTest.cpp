// The audio buffer block as an audio track block, over logged plain registers with the Trivak Ultra's
// (seven play streams) and the Pemto's (two) tables: what preparing snapshots and reports, the slot task
// lists field by field, the drift worked by hand, the samples of each frame and what releasing restores.

#include "vlk4/widgets/VLK4AudioBufferWidget.h"

#include "tests/vlk4/widgets/VLK4AccessLogIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t cAll = 0xFFFFFFFFu;

class Board
{
public:
    Board(const char* name, _VLK4FeatureTable table, uint32_t base) : base(base)
    {
        initialized = control.Initialize(&io, name, 1) == 2 && control.GetDeviceFeatures()->AddTable(table, 0) == 2 &&
                      block.Initialize(&control, 0) == 2;
    }

    uint32_t& Word(uint32_t word) { return io.registers[base + word]; }

    const uint32_t base;
    VLK4AccessLogIO io;
    VLK4DeviceControl control;
    VLK4AudioBufferWidget block;
    bool initialized = false;
};

void ExpectTask(const _VLK4RegSequenceTask& task, uint32_t flags, uint32_t states, uint32_t phases, int32_t stage,
                uint32_t reg, uint32_t value, uint32_t mask)
{
    EXPECT_EQ(flags, task.flags);
    EXPECT_EQ(states, task.stateMask);
    EXPECT_EQ(phases, task.phaseMask);
    EXPECT_EQ(stage, task.stage);
    EXPECT_EQ(reg, task.registerNumber);
    EXPECT_EQ(value, task.value);
    EXPECT_EQ(mask, task.mask);
    EXPECT_EQ(0u, task.readBack);
}

class VLK4AudioBufferTrackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mTrivak.initialized);
        ASSERT_TRUE(mPemto.initialized);
        // 64 KiB rings, capture at 0x100000 with its write offset at 0x2000; playback at 0x200000.
        for (Board* board : {&mTrivak, &mPemto})
        {
            board->Word(0) = 0x7F;
            board->Word(1) = 0x100000;
            board->Word(2) = 8;
            board->Word(3) = 63;
            board->Word(4) = 0x200000;
            board->Word(12) = 3;
        }
    }

    Board mTrivak{"TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, 0xC0};
    Board mPemto{"Pemto", VLK4_FeatureTable_Pemto, 0xBC0};
};

TEST_F(VLK4AudioBufferTrackTest, CaptureTasksPlaceTheSlotAndReadTheHead)
{
    unsigned address = 0;
    unsigned size = 0;
    unsigned sampleBytes = 0;
    unsigned streams = 0;
    ASSERT_EQ(2, mTrivak.block.PrepareSequence(true, 30000, 1001, address, size, sampleBytes, streams));
    EXPECT_EQ(0x100000u, address);
    EXPECT_EQ(0x10000u, size);
    EXPECT_EQ(64u, sampleBytes);
    EXPECT_EQ(1u, streams);
    // Preparing stops capture only.
    EXPECT_EQ(0x7Eu, mTrivak.Word(0));
    unsigned count = 0;
    ASSERT_EQ(2, mTrivak.block.GetSequenceNumTasks(true, count));
    ASSERT_EQ(4u, count);
    unsigned depth = 0;
    ASSERT_EQ(2, mTrivak.block.GetSequencePipelineDepth(true, 3, depth));
    EXPECT_EQ(3u, depth);

    // Slot at 0xF000: (0xF000 + 0x2000 + 0x10000) mod 0x10000 = 0x1000, four bursts.
    _VLK4RegSequenceTask tasks[4];
    ASSERT_EQ(2, mTrivak.block.WriteSequenceTasks(true, 0xF000, 2, false, tasks));
    ExpectTask(tasks[0], 1, cAll, 0x63, 2, 0xC0, 0, 1);
    ExpectTask(tasks[1], 1, 0x63, 0x0C, 2, 0xC2, 4, cAll);
    ExpectTask(tasks[2], 1, cAll, 0x0C, 2, 0xC0, 1, 1);
    ExpectTask(tasks[3], 2, cAll, cAll, 2, 0xD0, 0, 0);
    ASSERT_EQ(2, mTrivak.block.WriteSequenceTasks(true, 0xF000, 2, true, tasks));
    EXPECT_EQ(cAll, tasks[1].stateMask);
    EXPECT_EQ(0x63u, tasks[0].phaseMask);

    // Expected 0x11000 - 0x10000 = 0x1000; a head at 0xF000 is 0xE000 behind, more than half a ring, so
    // the drift is the other way round: 0x2000.
    tasks[3].readBack = 0xF000;
    int drift = 1;
    ASSERT_EQ(2, mTrivak.block.ReadSequenceTasks(true, 0xF000, tasks, drift));
    EXPECT_EQ(0x2000, drift);
    tasks[3].readBack = 0x1040;
    ASSERT_EQ(2, mTrivak.block.ReadSequenceTasks(true, 0xF000, tasks, drift));
    EXPECT_EQ(-0x40, drift);

    // Release stops capture and puts back the offset found when preparing.
    mTrivak.Word(0) = 1;
    mTrivak.Word(2) = 33;
    ASSERT_EQ(2, mTrivak.block.ReleaseSequence(true));
    EXPECT_EQ(0u, mTrivak.Word(0));
    EXPECT_EQ(8u, mTrivak.Word(2));
}

TEST_F(VLK4AudioBufferTrackTest, PlaybackTasksPlaceEveryStreamAndTheEraseHalfARingAhead)
{
    struct Row
    {
        Board* board;
        unsigned streams;
    };
    for (const Row& row : {Row{&mPemto, 2}, Row{&mTrivak, 7}})
    {
        SCOPED_TRACE(row.streams);
        Board& board = *row.board;
        const uint32_t base = board.base;
        for (uint32_t i = 0; i < 7; i++)
        {
            board.Word(5 + i) = 10 + i;
        }
        unsigned address = 0;
        unsigned size = 0;
        unsigned sampleBytes = 0;
        unsigned streams = 0;
        ASSERT_EQ(2, board.block.PrepareSequence(false, 25, 1, address, size, sampleBytes, streams));
        EXPECT_EQ(0x200000u, address);
        EXPECT_EQ(0x10000u, size);
        EXPECT_EQ(row.streams, streams);
        // Playback and erase stopped.
        EXPECT_EQ(0x79u, board.Word(0));
        unsigned count = 0;
        ASSERT_EQ(2, board.block.GetSequenceNumTasks(false, count));
        ASSERT_EQ(2 * row.streams + 4, count);

        std::vector<_VLK4RegSequenceTask> tasks(count);
        ASSERT_EQ(2, board.block.WriteSequenceTasks(false, 0x3000, 1, false, tasks.data()));
        ExpectTask(tasks[0], 1, cAll, 0x63, 1, base, 0, 0x6E);
        // Stream i read its offset at 10 + i bursts; slot at 12 bursts.
        for (uint32_t i = 0; i < row.streams; i++)
        {
            ExpectTask(tasks[1 + i], 1, 0x63, 0x0C, 1, base + 5 + i, 22 + i, cAll);
        }
        // Erase at 12 bursts plus half the ring, 32 bursts.
        ExpectTask(tasks[row.streams + 1], 1, 0x63, 0x0C, 1, base + 12, 44, cAll);
        ExpectTask(tasks[row.streams + 2], 1, cAll, 0x0C, 1, base, 2, 0x6E);
        for (uint32_t i = 0; i < row.streams; i++)
        {
            ExpectTask(tasks[row.streams + 3 + i], 2, cAll, cAll, 1, base + 17 + i, 0, 0);
        }
        ExpectTask(tasks[2 * row.streams + 3], 2, cAll, cAll, 1, base + 24, 0, 0);

        // Drifts of -5 and +5 (and 0 for the rest): the first stream's stays.
        for (uint32_t i = 0; i < row.streams; i++)
        {
            tasks[row.streams + 3 + i].readBack = 0x3000 + (10 + i) * 1024;
        }
        tasks[row.streams + 3].readBack += 5;
        tasks[row.streams + 4].readBack -= 5;
        int drift = 0;
        ASSERT_EQ(2, board.block.ReadSequenceTasks(false, 0x3000, tasks.data(), drift));
        EXPECT_EQ(-5, drift);
        tasks[row.streams + 4].readBack -= 1;
        ASSERT_EQ(2, board.block.ReadSequenceTasks(false, 0x3000, tasks.data(), drift));
        EXPECT_EQ(6, drift);

        // Release puts back every stream's offset and the erase offset.
        for (uint32_t i = 0; i < 7; i++)
        {
            board.Word(5 + i) = 99;
        }
        board.Word(12) = 99;
        board.Word(0) = 0x2;
        ASSERT_EQ(2, board.block.ReleaseSequence(false));
        EXPECT_EQ(0u, board.Word(0));
        for (uint32_t i = 0; i < row.streams; i++)
        {
            EXPECT_EQ(10 + i, board.Word(5 + i));
        }
        EXPECT_EQ(3u, board.Word(12));
    }
}

// Until a preparation found a ring there is nothing to place: the tasks do nothing, the drift is 0.
TEST_F(VLK4AudioBufferTrackTest, TasksBeforeAPreparationDoNothing)
{
    _VLK4RegSequenceTask tasks[18];
    for (_VLK4RegSequenceTask& task : tasks)
    {
        task = {1, cAll, cAll, 0, 0xC0, 5, cAll, 0x1234};
    }
    ASSERT_EQ(2, mTrivak.block.WriteSequenceTasks(true, 0x1000, 1, false, tasks));
    for (unsigned i = 0; i < 4; i++)
    {
        EXPECT_EQ(0u, tasks[i].flags) << i;
    }
    EXPECT_EQ(1u, tasks[4].flags);
    ASSERT_EQ(2, mTrivak.block.WriteSequenceTasks(false, 0x1000, 1, true, tasks));
    for (const _VLK4RegSequenceTask& task : tasks)
    {
        EXPECT_EQ(0u, task.flags);
    }
    int drift = 9;
    ASSERT_EQ(2, mTrivak.block.ReadSequenceTasks(false, 0x1000, tasks, drift));
    EXPECT_EQ(0, drift);
    EXPECT_TRUE(mTrivak.io.log.empty());
}

TEST_F(VLK4AudioBufferTrackTest, SamplesOfEachFrame)
{
    unsigned address = 0;
    unsigned size = 0;
    unsigned sampleBytes = 0;
    unsigned streams = 0;
    // 29.97 frames: the five-frame cadence of 8008 samples.
    ASSERT_EQ(2, mTrivak.block.PrepareSequence(true, 30000, 1001, address, size, sampleBytes, streams));
    const unsigned cadence[] = {1602, 1601, 1602, 1601, 1602, 1602, 1601};
    for (unsigned frame = 0; frame < 7; frame++)
    {
        unsigned samples = 0;
        ASSERT_EQ(2, mTrivak.block.GetSequenceSamples(false, frame, samples));
        EXPECT_EQ(cadence[frame], samples) << frame;
    }
    // 12000/1001 has no video rate: 4004 samples a frame, each boundary rounded down to a multiple of the
    // 64-byte sample frame: 0, 3968 (4004 - 36), 8000 (8008 - 8), 11968 (12012 - 44).
    ASSERT_EQ(2, mTrivak.block.PrepareSequence(true, 12000, 1001, address, size, sampleBytes, streams));
    const unsigned fallback[] = {3968, 4032, 3968};
    for (unsigned frame = 0; frame < 3; frame++)
    {
        unsigned samples = 0;
        ASSERT_EQ(2, mTrivak.block.GetSequenceSamples(true, frame, samples));
        EXPECT_EQ(fallback[frame], samples) << frame;
        EXPECT_EQ(0u, samples % 64);
    }
}

TEST_F(VLK4AudioBufferTrackTest, PreparingStopsAtTheFirstFailure)
{
    unsigned address = 7;
    unsigned size = 7;
    unsigned sampleBytes = 7;
    unsigned streams = 7;
    mTrivak.io.failing = {0xC3};
    EXPECT_EQ(-2, mTrivak.block.PrepareSequence(true, 25, 1, address, size, sampleBytes, streams));
    EXPECT_EQ(7u, size);
    mTrivak.io.failing = {0xC0 + 5 + 3};
    EXPECT_EQ(-2, mTrivak.block.PrepareSequence(false, 25, 1, address, size, sampleBytes, streams));
    mTrivak.io.failing = {0xC0};
    EXPECT_EQ(-2, mTrivak.block.ReleaseSequence(true));
    EXPECT_EQ(-2, mTrivak.block.ReleaseSequence(false));
}

} // namespace
