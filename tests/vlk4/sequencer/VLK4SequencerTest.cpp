// The sequencer end to end: the program's messages, the driver's sequence engine clocked by the output
// frame interrupt of a simulated Pemto on a manual clock, tasks that write and read the board's registers,
// and the control blocks in the driver's virtual registers.

#include "vlk4/sequencer/VLK4Sequencer.h"

#include "tests/vlk4/sequencer/VLK4FrameTrackTestBlocks.h"
#include "tests/vlk4/sequencer/VLK4RegisterTrackTestBlocks.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/sequencer/VLK4TrackTestBlocks.h"
#include "vlk4/device/VLK4InterruptVector.h"
#include "vlk4/sequencer/VLK4AudioTrack.h"
#include "vlk4/sequencer/VLK4EffectTrack.h"
#include "vlk4/sequencer/VLK4FrameTrack.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrack.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrack.h"
#include "vlk4/sequencer/VLK4VideoTrack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

constexpr unsigned kDriverFill = 0x04;
constexpr unsigned kDriverRun = 0x08;

// A track of the kind, initialised on the device with the block.
template <class Track, class Widget>
std::unique_ptr<VLK4SequencerTrack> VLK4MakeTrack(VLK4Device& device, Widget* widget)
{
    auto track = std::make_unique<Track>();
    EXPECT_EQ(2, track->Initialize(&device));
    EXPECT_EQ(2, track->AddWidget(widget));
    return track;
}

class VLK4SequencerTest : public VLK4SequencerFixture
{
protected:
    // The writer puts 0x1000 plus its running count of written slots into the written register; the
    // reader reads the read register, both at stage 0: when their slot becomes current.
    void UseWriterAndReader(unsigned depth)
    {
        mWriter.tasks = 1;
        mWriter.depth = depth;
        mWriter.flags = VLK4_SequencerTrackFlag_Write;
        mWriter.taskWrite = true;
        mWriter.slotValid = true;
        mWriter.slotDone = true;
        mWriter.seqState = true;
        mWriter.write = [](unsigned, unsigned written, _VLK4RegSequenceTask* run)
        { run[0] = VLK4WriteTask(cWritten, 0x1000 + written); };
        mReader.tasks = 1;
        mReader.advance = 1;
        mReader.flags = VLK4_SequencerTrackFlag_Read | VLK4_SequencerTrackFlag_Transfer;
        mReader.taskInit = true;
        mReader.taskRead = true;
        mReader.init = [](unsigned, _VLK4RegSequenceTask* run) { run[0] = VLK4ReadTask(cRead); };
        ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
        ASSERT_EQ(2, mSequencer.AddTrack(&mReader));
    }

    // Every write of the written register: the tick it happened in and the value.
    void RecordWrites()
    {
        Board().Registers().SetWriteHook(cWritten, 1,
                                         [this](uint32_t reg, uint32_t value)
                                         {
                                             std::lock_guard<std::mutex> hold(mWritesLock);
                                             mWrites.push_back({Board().SequenceClock().Ticks(), value});
                                             Board().Registers().Poke(reg, value);
                                         });
    }

    // The first tick at which the value reached the written register; 0 when it never did.
    uint64_t FirstWrite(uint32_t value)
    {
        std::lock_guard<std::mutex> hold(mWritesLock);
        for (const auto& write : mWrites)
        {
            if (write.second == value)
            {
                return write.first;
            }
        }
        return 0;
    }

    std::mutex mWritesLock;
    std::vector<std::pair<uint64_t, uint32_t>> mWrites;
};

TEST_F(VLK4SequencerTest, DepthTwoFillsThenRunsEachSlotOnItsTickAndHarvestsInRingOrder)
{
    UseWriterAndReader(2);
    // The fourth slot stays current for two periods.
    mWriter.QueueValid({1, 1, 1, 2});
    RecordWrites();
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    // Every slot is queued at once and then the ring is full: none has finished, so none is free.
    EXPECT_EQ(8u, mWriter.Count("SlotValid"));
    WaitForFreshPass();
    EXPECT_EQ(8u, mWriter.Count("SlotValid"));
    EXPECT_EQ(8u, Status().validSlots);
    EXPECT_EQ(VLK4_SequencerState_Open, Status().state);

    ASSERT_EQ(2, mSequencer.Start());
    EXPECT_EQ(1u, mWriter.Count("Start"));
    EXPECT_EQ(1u, mReader.Count("Start"));
    const VLK4SequencerState states[] = {VLK4_SequencerState_Fill, VLK4_SequencerState_Fill,
                                         VLK4_SequencerState_Run};
    for (int tick = 1; tick <= 14; tick++)
    {
        SCOPED_TRACE("tick " + std::to_string(tick));
        Tick();
        const VLK4SequencerStatus status = Status();
        EXPECT_EQ(tick <= 3 ? states[tick - 1] : VLK4_SequencerState_Run, status.state);
        EXPECT_EQ(tick, status.interruptTime);
        if (tick >= 3)
        {
            // Filled for two ticks, it runs from tick 3.
            EXPECT_EQ(3, status.startTime);
            EXPECT_EQ(tick - 3, status.time);
        }
        if (tick == 5)
        {
            // Two slots finished so far; a time before the oldest finds no record.
            VLK4SequencerHistory history{};
            EXPECT_EQ(-4, mSequencer.GetSequencerHistory(-1, history));
            ASSERT_EQ(2, mSequencer.GetSequencerHistory(0, history));
            EXPECT_EQ(3, history.interruptTime);
        }
    }
    // The counters count passes: at least one per tick.
    const VLK4SequencerStatus status = Status();
    EXPECT_GE(status.fillCount, 2u);
    EXPECT_EQ(0u, status.dropCount);
    EXPECT_GE(status.runCount, 12u);

    // Slots current at 3, 4, 5, 6-7 (valid count 2), 8 ... 13, each harvested after it left, in ring order.
    const std::vector<std::pair<unsigned, int64_t>> expected = {{0, 3}, {1, 4},  {2, 5},  {3, 6},  {4, 8},
                                                                {5, 9}, {6, 10}, {7, 11}, {0, 12}, {1, 13}};
    const std::vector<VLK4TestTrack::Call> done = mWriter.Calls("SlotDone");
    const std::vector<std::pair<unsigned, uint32_t>> reads = mReader.ReadBacks();
    ASSERT_EQ(expected.size(), done.size());
    ASSERT_EQ(expected.size(), reads.size());
    for (size_t i = 0; i < expected.size(); i++)
    {
        SCOPED_TRACE("harvest " + std::to_string(i));
        const VLK4SequencerData& data = done[i].data;
        EXPECT_EQ(expected[i].first, data.slot);
        EXPECT_EQ(expected[i].second, data.interruptTime);
        EXPECT_EQ(expected[i].second - 3, data.time);
        // The state with which the slot entered the pipeline: the first two while it filled.
        EXPECT_EQ(i < 2 ? kDriverFill : kDriverRun, data.state);
        const unsigned periods = expected[i].first == 3 && i < 8 ? 2 : 1;
        EXPECT_EQ(periods, data.slotCount);
        EXPECT_EQ(3, data.startTime);
        // The written value of the slot reached its register at the slot's tick, not before.
        EXPECT_EQ(static_cast<uint64_t>(expected[i].second), FirstWrite(0x1000 + static_cast<uint32_t>(i)));
        // The read-back is the register as it was at the slot's (last) tick.
        EXPECT_EQ(expected[i].first, reads[i].first);
        EXPECT_EQ(0xA000u + static_cast<uint32_t>(expected[i].second + periods - 1), reads[i].second);
    }
    // Slot 2 came up again at tick 14; the slot after it has not yet.
    EXPECT_EQ(14u, FirstWrite(0x1000 + static_cast<uint32_t>(expected.size())));
    EXPECT_EQ(0u, FirstWrite(0x1000 + static_cast<uint32_t>(expected.size()) + 1));

    // The history keeps the last eight: the newest slot that had started by the time asked for.
    VLK4SequencerHistory history{};
    ASSERT_EQ(2, mSequencer.GetSequencerHistory(4, history));
    EXPECT_EQ(6, history.interruptTime);
    EXPECT_EQ(3, history.time);
    EXPECT_EQ(2u, history.slotCount);
    EXPECT_EQ(VLK4_SequencerState_Run, history.state);
    EXPECT_TRUE(history.done);
    EXPECT_FALSE(history.flushed);
    ASSERT_EQ(2, mSequencer.GetSequencerHistory(5, history));
    EXPECT_EQ(8, history.interruptTime);
    ASSERT_EQ(2, mSequencer.GetSequencerHistory(10, history));
    EXPECT_EQ(13, history.interruptTime);
    EXPECT_EQ(-4, mSequencer.GetSequencerHistory(11, history));
    EXPECT_EQ(-4, mSequencer.GetSequencerHistory(12, history));
    // Slot 2 at tick 5 is the oldest kept; tick 4 is older.
    ASSERT_EQ(2, mSequencer.GetSequencerHistory(2, history));
    EXPECT_EQ(5, history.interruptTime);
    EXPECT_EQ(-4, mSequencer.GetSequencerHistory(1, history));
}

TEST_F(VLK4SequencerTest, StopFlushesThePipelineThenStops)
{
    UseWriterAndReader(2);
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 0; tick < 4; tick++)
    {
        Tick();
    }
    EXPECT_TRUE(mSequencer.IsRunning());
    ASSERT_EQ(2, mSequencer.Stop());
    EXPECT_EQ(1u, mWriter.Count("Stop"));
    // The two filled stages drain, one per tick, then the sequence stops.
    Tick();
    EXPECT_EQ(VLK4_SequencerState_Flush, Status().state);
    EXPECT_TRUE(mSequencer.IsStopping());
    Tick();
    EXPECT_EQ(VLK4_SequencerState_Flush, Status().state);
    Tick();
    EXPECT_EQ(2, mSequencer.WaitForState(VLK4_SequencerState_Stop, 60000));
    EXPECT_TRUE(mSequencer.IsStopped());
    const VLK4SequencerStatus status = Status();
    EXPECT_GE(status.flushCount, 2u);
    EXPECT_EQ(0, status.time);
}

// The driver's pipeline with depth two over a stop and a start again without a close: every queueing of a
// slot carries one toggle task per stage on a register of its own (the run's number, then the stage), so
// the board's write log counts the runs of each task. Every queueing that entered the pipeline runs its
// tasks of stages 0 to 2 exactly once, the flush's last slot included, and the start again runs none of
// them a second time; the task that runs as a slot leaves the pipeline runs at most once.
TEST_F(VLK4SequencerTest, EachTaskRunsOncePerStageAcrossAFlushAndAStopAndStartAgain)
{
    constexpr unsigned kDepth = 2;
    constexpr uint32_t kToggles = 0x3100;
    constexpr unsigned kStages = kDepth + 2; // stage -1, then 0 to kDepth
    mWriter.tasks = kStages;
    mWriter.depth = kDepth;
    mWriter.flags = VLK4_SequencerTrackFlag_Write;
    mWriter.taskWrite = true;
    mWriter.write = [](unsigned, unsigned written, _VLK4RegSequenceTask* run)
    {
        for (unsigned i = 0; i < kStages; i++)
        {
            run[i] = {
                0x8, 0xFFFFFFFF, 0xFFFFFFFF, static_cast<int32_t>(i) - 1, kToggles + written * kStages + i,
                0,   0x1,        0};
        }
    };
    ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    Board().Registers().StartWriteLog();
    for (int round = 0; round < 2; round++)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(2, mSequencer.Start());
        for (int tick = 0; tick < 7; tick++)
        {
            Tick();
        }
        ASSERT_EQ(2, mSequencer.Stop());
        for (unsigned tick = 0; tick <= kDepth + 1; tick++)
        {
            Tick();
        }
        ASSERT_EQ(2, mSequencer.WaitForState(VLK4_SequencerState_Stop, 60000));
    }
    std::map<uint32_t, unsigned> runs;
    for (const auto& write : Board().Registers().TakeWriteLog())
    {
        if (write.first >= kToggles && write.first < kToggles + 0x1000)
        {
            runs[write.first]++;
        }
    }
    const unsigned queueings = static_cast<unsigned>(mWriter.Written().size());
    unsigned entered = 0;
    for (unsigned q = 0; q < queueings + 8; q++)
    {
        SCOPED_TRACE("queueing " + std::to_string(q));
        const auto count = [&](int stage)
        { return runs[kToggles + q * kStages + static_cast<uint32_t>(stage + 1)]; };
        EXPECT_LE(count(-1), 1u);
        const unsigned newest = count(kDepth);
        EXPECT_LE(newest, 1u);
        for (int stage = 0; stage < static_cast<int>(kDepth); stage++)
        {
            EXPECT_EQ(newest, count(stage)) << "stage " << stage;
        }
        entered += newest;
    }
    // Two runs of seven ticks: the first filled for two ticks, the second too.
    EXPECT_GE(entered, 10u);
}

TEST_F(VLK4SequencerTest, WaitingForAStateNeverReachedTimesOut)
{
    UseWriterAndReader(0);
    ASSERT_EQ(2, mSequencer.Prepare());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(-3, mSequencer.WaitForState(VLK4_SequencerState_Run, 300));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    // Each single wait may take the whole time: about twice it, with room for a loaded machine.
    EXPECT_LT(waited, std::chrono::seconds(30));
}

TEST_F(VLK4SequencerTest, ATrackWithNothingReadyHoldsItsSlotAndAllAfterAndCountsItsDrops)
{
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    UseWriterAndReader(0);
    mWriter.ownDrops = 3;
    mReader.seqState = true;
    // The reader has data for four slots only.
    mReader.QueueValid({1, 1, 1, 1});
    mReader.SetValid(0);
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 1; tick <= 4; tick++)
    {
        Tick();
        EXPECT_EQ(VLK4_SequencerState_Run, Status().state) << tick;
    }
    // Slot 0 came round again, but the reader has nothing: no slot is queued, slot 3 stays current.
    Tick();
    Tick();
    EXPECT_EQ(VLK4_SequencerState_Drop, Status().state);
    EXPECT_EQ(4u, mWriter.Count("SlotValid"));
    EXPECT_EQ(4u, mWriter.Count("TaskWrite"));
    EXPECT_EQ(1u, Status().validSlots);
    const std::vector<VLK4TestTrack::Call> asked = mWriter.Calls("TaskValid");
    for (size_t i = 4; i < asked.size(); i++)
    {
        EXPECT_EQ(0u, asked[i].slot) << "only the slot at the write index is asked for";
    }
    EXPECT_EQ(3u, mWriter.Count("SlotDone"));

    // The reader's drops are the passes that found the driver dropping: the state word shows them, the
    // writer's shows only its own. Read with the loop held off, so that both come from one pass.
    EKVLock& lock = VLK4SequencerTestAccess::Lock(mSequencer);
    ASSERT_EQ(2, lock.Lock());
    const VLK4SequencerStatus status = Status();
    const uint32_t writerState = Virtual(cBlock + 33);
    const uint32_t readerState = Virtual(cBlock + 35);
    ASSERT_EQ(2, lock.Unlock());
    EXPECT_GE(status.dropCount, 2u);
    EXPECT_EQ(3u, writerState & 0xFF);
    EXPECT_EQ(status.dropCount & 0xFF, readerState & 0xFF);
    // Both made slot 3 valid last and saw slot 2 complete: one slot between them.
    EXPECT_EQ(0x01020300u, writerState & 0xFFFFFF00u);
    EXPECT_EQ(0x01020300u, readerState & 0xFFFFFF00u);

    // With data again the held slots go, in ring order from slot 0.
    mReader.SetValid(1);
    WaitForFreshPass();
    Tick();
    EXPECT_EQ(VLK4_SequencerState_Run, Status().state);
    const std::vector<VLK4TestTrack::Call> valid = mWriter.Calls("SlotValid");
    ASSERT_GE(valid.size(), 7u);
    EXPECT_EQ(0u, valid[4].slot);
    EXPECT_EQ(1u, valid[5].slot);
    EXPECT_EQ(2u, valid[6].slot);
    const std::vector<VLK4TestTrack::Call> done = mWriter.Calls("SlotDone");
    ASSERT_EQ(4u, done.size());
    EXPECT_EQ(3u, done[3].data.slot);
    EXPECT_EQ(3u, done[3].data.slotCount);
}

TEST_F(VLK4SequencerTest, AFlushHarvestsWhatFinishedAndDiscardsWhatNeverEnteredThePipeline)
{
    UseWriterAndReader(2);
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 1; tick <= 4; tick++)
    {
        Tick();
    }
    // Slot 0 finished and was harvested; with the loop held off, slots 1 and 2 finish unharvested.
    ASSERT_EQ(1u, mWriter.Count("SlotDone"));
    const size_t queued = mWriter.Count("SlotValid");
    EKVLock& lock = VLK4SequencerTestAccess::Lock(mSequencer);
    ASSERT_EQ(2, lock.Lock());
    for (int tick = 5; tick <= 6; tick++)
    {
        Board().Registers().Poke(cRead, 0xA000u + static_cast<uint32_t>(tick));
        ASSERT_TRUE(Board().SequenceClock().Tick());
    }
    // Slot 3 current, 4 and 5 in the pipeline; 6, 7 and the requeued 0 only queued.
    ASSERT_EQ(2, mSequencer.Flush());
    // Three slots are left in the pipeline.
    EXPECT_EQ(3u, Status().validSlots);
    // The driver discarded the queued slots (asked before the loop can queue them again).
    ASSERT_EQ(2, mOther.Initialize(mDevice.GetDeviceControl()->GetBaseIO()));
    for (unsigned slot : {6u, 7u, 0u, 1u, 2u})
    {
        unsigned index = VLK4SequencerTestAccess::SequenceIndex(mSequencer);
        int doneValue = -1;
        ASSERT_EQ(2, mOther.RegisterSequenceStatus(&index, slot, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, &doneValue, 0x40));
        EXPECT_EQ(slot >= 6 || slot == 0 ? 2 : 1, doneValue) << slot;
    }
    ASSERT_EQ(2, lock.Unlock());

    const std::vector<VLK4TestTrack::Call> done = mWriter.Calls("SlotDone");
    ASSERT_EQ(3u, done.size());
    EXPECT_EQ(1u, done[1].data.slot);
    EXPECT_EQ(4, done[1].data.interruptTime);
    EXPECT_EQ(2u, done[2].data.slot);
    EXPECT_EQ(5, done[2].data.interruptTime);
    const std::vector<std::pair<unsigned, uint32_t>> reads = mReader.ReadBacks();
    ASSERT_EQ(3u, reads.size());
    EXPECT_EQ(0xA004u, reads[1].second);
    EXPECT_EQ(0xA005u, reads[2].second);

    const std::vector<VLK4TestTrack::Call> flushes = mWriter.Calls("Flush");
    ASSERT_EQ(1u, flushes.size());
    EXPECT_EQ(3u, flushes[0].data.slot);
    EXPECT_EQ(5u, flushes[0].data.flushSlot);
    EXPECT_EQ(6, flushes[0].data.interruptTime);
    EXPECT_EQ(3, flushes[0].data.startTime);
    EXPECT_EQ(1u, mReader.Count("Flush"));

    // The next queueing starts after the newest kept slot.
    WaitForFreshPass();
    const std::vector<VLK4TestTrack::Call> valid = mWriter.Calls("SlotValid");
    ASSERT_GT(valid.size(), queued);
    EXPECT_EQ(6u, valid[queued].slot);

    // The pipeline runs out as usual, and the slots after it follow.
    for (int tick = 7; tick <= 10; tick++)
    {
        Tick();
        EXPECT_EQ(VLK4_SequencerState_Run, Status().state) << tick;
    }
    const std::vector<VLK4TestTrack::Call> after = mWriter.Calls("SlotDone");
    ASSERT_GE(after.size(), 6u);
    EXPECT_EQ(3u, after[3].data.slot);
    EXPECT_EQ(4u, after[4].data.slot);
    EXPECT_EQ(5u, after[5].data.slot);
}

TEST_F(VLK4SequencerTest, AFlushWhileThePipelineFillsKeepsTheSlotsInIt)
{
    UseWriterAndReader(2);
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    Tick();
    Tick();
    ASSERT_EQ(VLK4_SequencerState_Fill, Status().state);
    // Slots 0 and 1 have entered the pipeline, whose oldest stage is still empty; slots 2 to 7 have not.
    EKVLock& lock = VLK4SequencerTestAccess::Lock(mSequencer);
    ASSERT_EQ(2, lock.Lock());
    ASSERT_EQ(2, mSequencer.Flush());
    EXPECT_EQ(2u, Status().validSlots);
    ASSERT_EQ(2, lock.Unlock());
    const std::vector<VLK4TestTrack::Call> flushes = mWriter.Calls("Flush");
    ASSERT_EQ(1u, flushes.size());
    EXPECT_EQ(1u, flushes[0].data.flushSlot);
    // Slot 0 runs and is harvested as usual, the queueing goes on after slot 1.
    Tick();
    Tick();
    const std::vector<VLK4TestTrack::Call> done = mWriter.Calls("SlotDone");
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(0u, done[0].data.slot);
    EXPECT_EQ(3, done[0].data.interruptTime);
    const std::vector<VLK4TestTrack::Call> valid = mWriter.Calls("SlotValid");
    ASSERT_GT(valid.size(), 8u);
    EXPECT_EQ(2u, valid[8].slot);
}

TEST_F(VLK4SequencerTest, TheControlBlockCarriesTheEngineWordsEveryEntrysConfigAndThePassesStates)
{
    UseWriterAndReader(2);
    mWriter.ownDrops = 5;
    VLK4TestTrack inactive(VLK4_SequencerTrackType_Audio, 0x33);
    inactive.advance = 4;
    inactive.flags = VLK4_SequencerTrackFlag_Read | VLK4_SequencerTrackFlag_Write;
    inactive.tasks = 7;
    inactive.SetActive(false);
    ASSERT_EQ(2, mSequencer.AddTrack(&inactive));
    VLK4RegisterCache* cache = mDevice.GetDeviceControl()->GetRegisterCache();
    for (uint32_t word : {32u, 33u, 34u, 35u, 36u, 37u})
    {
        ASSERT_EQ(2, cache->RegisterWrite(cBlock + word, 0xEEEEEEEE, 0xFFFFFFFFu, 0));
    }
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();

    // Configuration words for every entry, the inactive one too, which is neither asked nor prepared.
    EXPECT_EQ(0x02000521u, Virtual(cBlock + 32));
    EXPECT_EQ(0x05010A22u, Virtual(cBlock + 34));
    EXPECT_EQ(0x03040233u, Virtual(cBlock + 36));
    EXPECT_EQ(0u, inactive.Count("NumTasks"));
    EXPECT_EQ(0u, inactive.Count("Prepare"));
    EXPECT_EQ(0u, inactive.Count("TaskValid"));
    // State words for the active tracks, at every pass; none for the inactive one.
    EXPECT_EQ(0u, Virtual(cBlock + 33));
    EXPECT_EQ(0u, Virtual(cBlock + 35));
    EXPECT_EQ(0xEEEEEEEEu, Virtual(cBlock + 37));

    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 1; tick <= 3; tick++)
    {
        Tick();
    }
    // The engine's words: sequence 1 waiting for valid slots; 8 slots, depth 2, 2 tasks; running (4) with
    // slot 0 current, slot 7 the last queued, 7 between them; three ticks.
    EXPECT_EQ(0x101u, Virtual(cBlock + 0));
    EXPECT_EQ(0x00020208u, Virtual(cBlock + 1));
    EXPECT_EQ(0x07070004u, Virtual(cBlock + 2));
    EXPECT_EQ(1u, Virtual(cBlock + 4)); // the start time asked for: at once
    EXPECT_EQ(0u, Virtual(cBlock + 5));
    EXPECT_EQ(3u, Virtual(cBlock + 8));
    EXPECT_EQ(0u, Virtual(cBlock + 9));
    EXPECT_EQ(3u * 2002u, Virtual(cBlock + 10));
    EXPECT_EQ(2u, Virtual(cBlock + 15)); // ticks in fill
    EXPECT_EQ(1u, Virtual(cBlock + 16)); // ticks in run
    // Slot 7 made valid last, none seen complete: seven between; the writer's own five drops.
    EXPECT_EQ(0x07000705u, Virtual(cBlock + 33));
    EXPECT_EQ(0x07000700u, Virtual(cBlock + 35));

    Tick();
    // Slot 0 finished and was queued again.
    EXPECT_EQ(0x00000005u, Virtual(cBlock + 33));
    EXPECT_EQ(4u, Virtual(cBlock + 8));
    EXPECT_EQ(0xEEEEEEEEu, Virtual(cBlock + 37));
}

TEST_F(VLK4SequencerTest, ASequenceWithoutAControlBlockRunsAllTheSame)
{
    // Sequences 1 to 4 have the Pemto's four blocks; the sequencer gets number 5.
    unsigned taken[4] = {};
    for (unsigned& index : taken)
    {
        ASSERT_EQ(2, OpenOther(index));
    }
    EXPECT_EQ(4u, taken[3]);
    UseWriterAndReader(0);
    VLK4RegisterCache* cache = mDevice.GetDeviceControl()->GetRegisterCache();
    for (uint32_t block = 0; block < 4; block++)
    {
        ASSERT_EQ(2, cache->RegisterWrite(cBlock + block * cBlockSpacing + 32, 0xEEEEEEEE, 0xFFFFFFFFu, 0));
        ASSERT_EQ(2, cache->RegisterWrite(cBlock + block * cBlockSpacing + 33, 0xEEEEEEEE, 0xFFFFFFFFu, 0));
    }
    ASSERT_EQ(2, mSequencer.Prepare());
    EXPECT_EQ(5u, VLK4SequencerTestAccess::SequenceIndex(mSequencer));
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    Tick();
    Tick();
    EXPECT_EQ(VLK4_SequencerState_Run, Status().state);
    EXPECT_EQ(1u, mWriter.Count("SlotDone"));
    for (uint32_t block = 0; block < 4; block++)
    {
        EXPECT_EQ(0xEEEEEEEEu, Virtual(cBlock + block * cBlockSpacing + 32)) << block;
        EXPECT_EQ(0xEEEEEEEEu, Virtual(cBlock + block * cBlockSpacing + 33)) << block;
    }
    for (unsigned index : taken)
    {
        EXPECT_EQ(2, CloseOther(index));
    }
}

TEST_F(VLK4SequencerTest, ASequenceLostBehindItsBackShowsAsAnErrorAndReleasesAllTheSame)
{
    VLK4SequencerLogWatch log;
    UseWriterAndReader(0);
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    Tick();
    EXPECT_EQ(VLK4_SequencerState_Run, Status().state);
    // The same task closes the sequence: the loop's polls fail and carry no state.
    ASSERT_EQ(2, mOther.Initialize(mDevice.GetDeviceControl()->GetBaseIO()));
    ASSERT_EQ(2, CloseOther(VLK4SequencerTestAccess::SequenceIndex(mSequencer)));
    WaitForFreshPass();
    const VLK4SequencerStatus status = Status();
    EXPECT_EQ(VLK4_SequencerState_Error, status.state);
    EXPECT_EQ(0, status.time);
    EXPECT_FALSE(mSequencer.IsRunning());
    EXPECT_GE(log.Count("VLK4Sequencer::SequenceThread() SequencerTest sequencer get status failed  status "
                        "fffffff9",
                        3),
              1);
    EXPECT_EQ(2, mSequencer.Release());
    EXPECT_GE(log.Count("VLK4Sequencer::Release() sequencer close failed", 4), 1);
    EXPECT_EQ(VLK4_SequencerState_Closed, Status().state);
}

TEST_F(VLK4SequencerTest, FreeRunHasNoThreadNoHistoryNoControlBlockAndPollsOnAsking)
{
    ASSERT_EQ(2, mSequencer.SetSequencerMode(VLK4_SequencerMode_FreeRun));
    ASSERT_EQ(2, mSequencer.SetQueueSize(3));
    mWriter.tasks = 1;
    mWriter.taskInit = true;
    mWriter.taskWrite = true;
    mWriter.init = [](unsigned slot, _VLK4RegSequenceTask* run)
    { run[0] = VLK4WriteTask(cWritten, 0x500 + slot); };
    ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
    VLK4RegisterCache* cache = mDevice.GetDeviceControl()->GetRegisterCache();
    ASSERT_EQ(2, cache->RegisterWrite(cBlock + 32, 0xEEEEEEEE, 0xFFFFFFFFu, 0));
    ASSERT_EQ(2, mSequencer.Prepare());
    EXPECT_FALSE(VLK4SequencerTestAccess::ThreadRuns(mSequencer));
    EXPECT_EQ(3u, mWriter.Count("TaskInit"));
    const std::vector<VLK4TestTrack::Call> prepared = mWriter.Calls("Prepare");
    ASSERT_EQ(1u, prepared.size());
    EXPECT_EQ(VLK4_SequencerMode_FreeRun, prepared[0].data.state);
    EXPECT_EQ(3u, prepared[0].slot);
    EXPECT_EQ(0xEEEEEEEEu, Virtual(cBlock + 32));

    ASSERT_EQ(2, mSequencer.Start());
    // The driver cycles through the slots written once; the host only asks.
    for (uint32_t tick = 1; tick <= 5; tick++)
    {
        ASSERT_TRUE(Board().SequenceClock().Tick());
        EXPECT_EQ(0x500u + (tick - 1) % 3, Board().Registers().Peek(cWritten)) << tick;
        const VLK4SequencerStatus status = Status();
        EXPECT_EQ(VLK4_SequencerState_Run, status.state);
        EXPECT_EQ(static_cast<int64_t>(tick), status.interruptTime);
        EXPECT_EQ(tick, status.runCount);
    }
    EXPECT_TRUE(mSequencer.IsRunning());
    EXPECT_FALSE(mSequencer.IsStarting());
    EXPECT_EQ(0u, mWriter.Count("TaskValid"));
    EXPECT_EQ(0u, mWriter.Count("TaskWrite"));
    EXPECT_EQ(-2, mSequencer.Flush());
    VLK4SequencerHistory history{};
    EXPECT_EQ(-2, mSequencer.GetSequencerHistory(0, history));
    EXPECT_EQ(0xEEEEEEEEu, Virtual(cBlock + 32));
}

TEST_F(VLK4SequencerTest, RefusalsReachTheCallerAndARefusedPrepareOpensNoSequence)
{
    // A sequence that some other caller would open gets number 1 when the sequencer holds none.
    auto nothingOpen = [this]
    {
        unsigned index = 0;
        EXPECT_EQ(2, OpenOther(index));
        EXPECT_EQ(1u, index);
        EXPECT_EQ(2, CloseOther(index));
    };

    // No track.
    EXPECT_EQ(-2, mSequencer.Prepare());
    nothingOpen();
    // No clock source, and no queue size either before Initialize.
    {
        VLK4Sequencer unclocked("Unclocked");
        ASSERT_EQ(2, unclocked.Initialize(&mDevice));
        ASSERT_EQ(2, unclocked.AddTrack(&mWriter));
        EXPECT_EQ(-2, unclocked.Prepare());
        VLK4Sequencer uninitialised("Uninitialised");
        ASSERT_EQ(2, uninitialised.AddTrack(&mWriter));
        EXPECT_EQ(-2, uninitialised.Prepare());
    }
    nothingOpen();
    // Every track inactive: no tasks, which the driver refuses once the sequence is asked for.
    {
        VLK4SequencerLogWatch log;
        mWriter.SetActive(false);
        ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
        EXPECT_EQ(-2, mSequencer.Prepare());
        EXPECT_EQ(1,
                  log.Count("VLK4Sequencer::Prepare() SequencerTest sequencer initialization failed  status "
                            "fffffffe",
                            3));
        nothingOpen();
        mWriter.SetActive(true);
    }
    // A track that cannot be prepared leaves the sequence open until the next prepare or release.
    mWriter.tasks = 1;
    mWriter.prepareResult = -9;
    EXPECT_EQ(-9, mSequencer.Prepare());
    unsigned index = 0;
    ASSERT_EQ(2, OpenOther(index));
    EXPECT_EQ(2u, index);
    ASSERT_EQ(2, CloseOther(index));
    mWriter.prepareResult = 2;
    // And so does a task set that cannot be made.
    mWriter.taskInit = true;
    mWriter.taskInitResult = -11;
    EXPECT_EQ(-11, mSequencer.Prepare());
    EXPECT_EQ(1u, VLK4SequencerTestAccess::SequenceIndex(mSequencer));
    mWriter.taskInit = false;

    // Not prepared.
    ASSERT_EQ(2, mSequencer.Release());
    nothingOpen();
    EXPECT_EQ(VLK4_SequencerState_Closed, Status().state);
    EXPECT_EQ(-2, mSequencer.Start());
    EXPECT_EQ(-2, mSequencer.Stop());
    EXPECT_EQ(-2, mSequencer.Flush());
    EXPECT_EQ(-2, mSequencer.WaitForState(VLK4_SequencerState_Run, 10));
    // Bad arguments.
    VLK4SequencerTrack other;
    EXPECT_EQ(-6, mSequencer.AddTrack(nullptr));
    EXPECT_EQ(-6, mSequencer.RemoveTrack(nullptr));
    EXPECT_EQ(-2, mSequencer.RemoveTrack(&other));
    EXPECT_EQ(-4, mSequencer.SetQueueSize(0));
    EXPECT_EQ(-4, mSequencer.SetClockRate(0, 1));
    EXPECT_EQ(-4, mSequencer.SetClockRate(1, 0));
    EXPECT_EQ(-11, mSequencer.SetSequencerMode(static_cast<VLK4SequencerMode>(3)));
    EXPECT_EQ(-11, mSequencer.SetSequencerMode(static_cast<VLK4SequencerMode>(0)));
    // A source the Pemto does not have.
    EXPECT_EQ(-12, mSequencer.SetClockSource(VLK4_InterruptSource_SDIInput1));
    EXPECT_EQ(-2, mSequencer.Initialize(&mDevice));
    VLK4Sequencer unbound("Unbound");
    EXPECT_EQ(-6, unbound.Initialize(nullptr));

    // While prepared, every setter is refused and nothing changes.
    ASSERT_EQ(2, mSequencer.SetClockRate(30000, 1001));
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.Prepare());
    const unsigned first = VLK4SequencerTestAccess::SequenceIndex(mSequencer);
    struct Refusal
    {
        const char* what;
        std::function<EKVStatus()> call;
    };
    const Refusal refusals[] = {
        {"AddTrack", [&] { return mSequencer.AddTrack(&other); }},
        {"RemoveTrack", [&] { return mSequencer.RemoveTrack(&mWriter); }},
        {"SetClockSource", [&] { return mSequencer.SetClockSource(VLK4_InterruptSource_VideoOutputFrame); }},
        {"SetClockRate", [&] { return mSequencer.SetClockRate(25, 1); }},
        {"SetQueueSize", [&] { return mSequencer.SetQueueSize(6); }},
        {"SetSequencerMode", [&] { return mSequencer.SetSequencerMode(VLK4_SequencerMode_FreeRun); }},
    };
    for (const Refusal& refusal : refusals)
    {
        EXPECT_EQ(-2, refusal.call()) << refusal.what;
    }
    int64_t numerator = 0;
    int64_t denominator = 0;
    unsigned queueSize = 0;
    VLK4SequencerMode mode{};
    VLK4InterruptSource source{};
    EXPECT_EQ(2, mSequencer.GetClockRate(numerator, denominator));
    EXPECT_EQ(2, mSequencer.GetQueueSize(queueSize));
    EXPECT_EQ(2, mSequencer.GetSequencerMode(mode));
    EXPECT_EQ(2, mSequencer.GetClockSource(source));
    EXPECT_EQ(30000, numerator);
    EXPECT_EQ(1001, denominator);
    EXPECT_EQ(4u, queueSize);
    EXPECT_EQ(VLK4_SequencerMode_ValidWait, mode);
    EXPECT_EQ(VLK4_InterruptSource_VideoOutput, source);
    const std::vector<VLK4TestTrack::Call> prepared = mWriter.Calls("Prepare");
    ASSERT_FALSE(prepared.empty());
    EXPECT_EQ(4u, prepared.back().slot);
    EXPECT_EQ(30000, prepared.back().data.time);
    EXPECT_EQ(1001, prepared.back().data.interruptTime);

    // A second prepare closes the first sequence and opens afresh.
    ASSERT_EQ(2, mSequencer.Prepare());
    EXPECT_EQ(first, VLK4SequencerTestAccess::SequenceIndex(mSequencer));
    ASSERT_EQ(2, OpenOther(index));
    EXPECT_EQ(first + 1, index);
    ASSERT_EQ(2, CloseOther(index));
    EXPECT_EQ(VLK4_SequencerState_Open, Status().state);
}

TEST_F(VLK4SequencerTest, APipelineDeeperThanTheEngineTakesFailsToPrepare)
{
    VLK4SequencerLogWatch log;
    mWriter.tasks = 1;
    mWriter.depth = 16;
    ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
    EXPECT_EQ(-4, mSequencer.Prepare());
    EXPECT_EQ(1,
              log.Count("VLK4Sequencer::Prepare() SequencerTest sequencer set pipeline depth failed  status "
                        "fffffffc",
                        3));
    mWriter.depth = 15;
    EXPECT_EQ(2, mSequencer.Prepare());
}

TEST_F(VLK4SequencerTest, ACountOrDepthAnsweredAsAStatusEndsPrepareBeforeTheSequenceOpens)
{
    VLK4TestTrack second;
    second.tasks = 1;
    ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
    ASSERT_EQ(2, mSequencer.AddTrack(&second));
    struct Case
    {
        unsigned tasks;
        unsigned depth;
        unsigned secondTasks;
        EKVStatus result;
    };
    const Case cases[] = {
        {static_cast<unsigned>(-12), 0, 1, -12}, // a block of the track is missing
        {1, static_cast<unsigned>(-2), 1, -2},
        {1, 0x80000000u, 1, static_cast<EKVStatus>(0x80000000u)},
        // More tasks in a slot than the driver takes.
        {40000, 0, 25537, -4},
        {65535, 0, 2, -4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tasks);
        mWriter.tasks = c.tasks;
        mWriter.depth = c.depth;
        second.tasks = c.secondTasks;
        EXPECT_EQ(c.result, mSequencer.Prepare());
        EXPECT_EQ(0u, VLK4SequencerTestAccess::SequenceIndex(mSequencer));
        unsigned index = 0;
        ASSERT_EQ(2, OpenOther(index));
        EXPECT_EQ(1u, index);
        ASSERT_EQ(2, CloseOther(index));
    }
    // The most the driver takes.
    mWriter.tasks = 65535;
    second.tasks = 1;
    mWriter.depth = 0;
    ASSERT_EQ(2, mSequencer.SetQueueSize(1));
    EXPECT_EQ(2, mSequencer.Prepare());
    // The sequence runs in mode ValidWait, whose thread may call the tracks at any time: it is released
    // before a track of its goes (the second one here, at the end of the test).
    EXPECT_EQ(2, mSequencer.Release());
}

TEST_F(VLK4SequencerTest, AValidCountWithTheTopBitSetIsNotQueued)
{
    VLK4SequencerLogWatch log;
    UseWriterAndReader(0);
    mReader.SetValid(0x80000000u);
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    EXPECT_EQ(0u, mWriter.Count("SlotValid"));
    EXPECT_EQ(0u, Status().validSlots);
    EXPECT_GE(log.Count("VLK4Sequencer::SequenceThread() SequencerTest track", 3), 1);
    // The largest count that is one.
    mReader.SetValid(0x7FFFFFFFu);
    WaitForFreshPass();
    const std::vector<VLK4TestTrack::Call> valid = mWriter.Calls("SlotValid");
    ASSERT_EQ(8u, valid.size());
    EXPECT_EQ(0x7FFFFFFFu, valid[0].data.validCount);
    ASSERT_EQ(2, mSequencer.Start());
    Tick();
    Tick();
    // Slot 0 stays current: its count runs down, it never turns into "for ever".
    unsigned index = VLK4SequencerTestAccess::SequenceIndex(mSequencer);
    int remaining = 0;
    ASSERT_EQ(2, mOther.Initialize(mDevice.GetDeviceControl()->GetBaseIO()));
    ASSERT_EQ(2, mOther.RegisterSequenceStatus(&index, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               &remaining, nullptr, nullptr, 0x40));
    EXPECT_EQ(0x7FFFFFFE, remaining);
}

// The loop is held inside a pass for longer than the release waits: the release says so, and frees
// nothing before the pass has ended (under AddressSanitizer a pass that went on with freed slots stops
// the test).
class VLK4SequencerStuckTest : public VLK4SequencerFixture
{
protected:
    VLK4SequencerStuckTest() : VLK4SequencerFixture(Name().c_str()) {}

    static std::string Name() { return "Stuck" + std::to_string(getpid()); }
};

TEST_F(VLK4SequencerStuckTest, ReleaseWaitsPastItsLimitForAStuckPassBeforeFreeingAnything)
{
    VLK4SequencerLogWatch log;
    mWriter.tasks = 1;
    mWriter.taskWrite = true;
    mWriter.write = [](unsigned slot, unsigned, _VLK4RegSequenceTask* run)
    { run[0] = VLK4WriteTask(cWritten, 0x700 + slot); };
    ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
    mWriter.BlockNextWrite();
    ASSERT_EQ(2, mSequencer.Prepare());
    ASSERT_TRUE(mWriter.WaitUntilBlocked());

    std::atomic<bool> released{false};
    EKVStatus result = 0;
    std::thread releasing(
        [&]
        {
            result = mSequencer.Release();
            released = true;
        });
    // Past its wait, the release tells the thread object to end and waits on.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!VLK4SequencerTestAccess::ThreadToldToEnd(mSequencer) && std::chrono::steady_clock::now() < giveUp)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(VLK4SequencerTestAccess::ThreadToldToEnd(mSequencer));
    EXPECT_EQ(1, log.Count("VLK4Sequencer::Release() " + Name() + " sequencer thread failed to stop", 4));
    EXPECT_FALSE(released.load());
    mWriter.Unblock();
    releasing.join();
    EXPECT_EQ(2, result);
    EXPECT_TRUE(mWriter.WriteReturned());
    // The pass went on with its slots: the write of slot 0 reached the driver while the sequence was open.
    EXPECT_EQ(0, log.Count("VLK4Sequencer::SequenceThread() " + Name() + " sequencer write task failed", 3));
    EXPECT_EQ(VLK4_SequencerState_Closed, Status().state);
    EXPECT_FALSE(VLK4SequencerTestAccess::ThreadRuns(mSequencer));
}

// The tracks that write into the slots' task arrays after the sequencer's prepare (an effect, a register
// data set) hold runs of those arrays. Once the sequencer frees them (its release, a prepare that fails
// after releasing, its destruction before its tracks) a transfer is refused with -107 and writes nothing:
// under the address sanitizer a write into the freed arrays ends the run. A new prepare serves again.
TEST_F(VLK4SequencerTest, TracksRefuseTransfersIntoTaskArraysTheSequencerFreed)
{
    enum class Ending
    {
        Released,
        FailedPrepare,
        Destroyed
    };
    const struct
    {
        const char* name;
        Ending ending;
    } endings[] = {{"released", Ending::Released},
                   {"a prepare failing after its release", Ending::FailedPrepare},
                   {"destroyed before its tracks", Ending::Destroyed}};
    VLK4TestEffectBlock effectBlock(cWritten);
    VLK4TestTimeCodeWriter writer(cWritten, cRead);
    VLK4EffectTrack effects;
    VLK4TimeCodeWriteTrack timeCodes;
    ASSERT_EQ(2, effects.Initialize(&mDevice));
    ASSERT_EQ(2, effects.AddWidget(&effectBlock));
    ASSERT_EQ(2, timeCodes.Initialize(&mDevice));
    ASSERT_EQ(2, timeCodes.AddWidget(&writer));
    for (const auto& ending : endings)
    {
        SCOPED_TRACE(ending.name);
        // Answers its task count as a failure once asked to, so that a prepare ends after releasing.
        VLK4TestTrack failing;
        auto sequencer = std::make_unique<VLK4Sequencer>("FreedTasks");
        ASSERT_EQ(2, sequencer->Initialize(&mDevice));
        ASSERT_EQ(2, sequencer->SetClockSource(VLK4_InterruptSource_VideoOutput));
        ASSERT_EQ(2, sequencer->SetQueueSize(4));
        ASSERT_EQ(2, sequencer->AddTrack(&effects));
        ASSERT_EQ(2, sequencer->AddTrack(&timeCodes));
        ASSERT_EQ(2, sequencer->AddTrack(&failing));
        ASSERT_EQ(2, sequencer->Prepare());
        // Both serve while the arrays are there.
        ASSERT_EQ(2, effects.TransferEffect(nullptr));
        VLK4TimeCodeWriteTrackData timeCode;
        ASSERT_EQ(2, timeCodes.TransferWriteData(&timeCode));

        switch (ending.ending)
        {
        case Ending::Released:
            ASSERT_EQ(2, sequencer->Release());
            break;
        case Ending::FailedPrepare:
            failing.tasks = static_cast<unsigned>(EKV_STATUS_FAILED);
            ASSERT_EQ(-2, sequencer->Prepare());
            break;
        case Ending::Destroyed:
            sequencer.reset();
            break;
        }
        effectBlock.writtenSlots.clear();
        EXPECT_EQ(-107, effects.TransferEffect(nullptr));
        EXPECT_TRUE(effectBlock.writtenSlots.empty());
        EXPECT_EQ(-107, timeCodes.TransferWriteData(&timeCode));
        EXPECT_EQ(-107, timeCodes.TransferWriteData(nullptr));

        // Prepared again, by a sequencer that lays out new arrays, the tracks serve again.
        if (sequencer == nullptr)
        {
            sequencer = std::make_unique<VLK4Sequencer>("FreedTasks");
            ASSERT_EQ(2, sequencer->Initialize(&mDevice));
            ASSERT_EQ(2, sequencer->SetClockSource(VLK4_InterruptSource_VideoOutput));
            ASSERT_EQ(2, sequencer->SetQueueSize(4));
            ASSERT_EQ(2, sequencer->AddTrack(&effects));
            ASSERT_EQ(2, sequencer->AddTrack(&timeCodes));
        }
        failing.tasks = 0;
        ASSERT_EQ(2, sequencer->Prepare());
        EXPECT_EQ(2, effects.TransferEffect(nullptr));
        EXPECT_EQ(2, timeCodes.TransferWriteData(&timeCode));
        ASSERT_EQ(2, sequencer->Release());
        sequencer.reset();
        ASSERT_EQ(2, effects.Release());
        ASSERT_EQ(2, timeCodes.Release());
    }
}

// A sequencer and its tracks created, prepared, failing, removed and destroyed in every order that no running
// thread of the sequencer meets: no call reaches a track or a sequencer that is gone, and no track writes
// into task arrays or signals a clock event that went with its sequencer. Tracks and sequencers live on the
// heap, so that the address sanitizer ends the run at the first use after their end. Every kind of track:
// after its sequencer let go of it, a track writing into the slots' tasks refuses transfers with -107, the
// others hand their slot on (2); in free run every host transfer is refused (-2).
TEST_F(VLK4SequencerTest, TracksAndSequencersGoInAnyOrder)
{
    enum Step
    {
        Prepare,
        PrepareFreeRun,
        // Ends after the tracks' TaskInit of slot 0: the track after them refuses its own.
        FailPrepare,
        Release,
        Remove,
        Transfer,
        DestroyTrack,
        DestroySequencer,
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } orders[] = {
        {"never prepared, track first", {DestroyTrack, DestroySequencer}},
        {"never prepared, sequencer first", {DestroySequencer, DestroyTrack}},
        {"removed unprepared", {Remove, DestroySequencer, DestroyTrack}},
        {"released, track first", {Prepare, Release, DestroyTrack, DestroySequencer}},
        {"released, sequencer first", {Prepare, Release, DestroySequencer, Transfer, DestroyTrack}},
        {"released, then removed", {Prepare, Release, Remove, Transfer, DestroySequencer, DestroyTrack}},
        {"prepared, sequencer first", {Prepare, DestroySequencer, Transfer, DestroyTrack}},
        {"failed prepare, track first", {FailPrepare, DestroyTrack, DestroySequencer}},
        {"failed prepare, track first, then released",
         {FailPrepare, DestroyTrack, Release, DestroySequencer}},
        {"failed prepare, sequencer first", {FailPrepare, DestroySequencer, Transfer, DestroyTrack}},
        {"failed prepare, removed, released",
         {FailPrepare, Remove, Transfer, Release, Transfer, DestroyTrack, DestroySequencer}},
        {"failed prepare, removed, sequencer first",
         {FailPrepare, Remove, Transfer, DestroySequencer, Transfer, DestroyTrack}},
        {"free run, track first", {PrepareFreeRun, DestroyTrack, DestroySequencer}},
        {"free run, track first, then released", {PrepareFreeRun, DestroyTrack, Release, DestroySequencer}},
        {"free run, sequencer first", {PrepareFreeRun, DestroySequencer, Transfer, DestroyTrack}},
        {"free run, released, track first", {PrepareFreeRun, Release, DestroyTrack, DestroySequencer}},
    };

    VLK4TestFrameBlock frameBlock(cWritten, 0x00100000, 0x1000);
    VLK4TestAudioBlock audioBlock(cRead, 0x00200000, 0x10000, 4);
    VLK4TestSlotBlock slotBlock(0x00300000, 0x1000, true, true);
    VLK4TestEffectBlock effectBlock(cWritten);
    VLK4TestTimeCodeWriter timeCodeWriter(cWritten, cRead);
    VLK4TestTimeCodeReader timeCodeReader(cWritten, cRead, cRead + 1);
    struct Kind
    {
        const char* name;
        std::function<std::unique_ptr<VLK4SequencerTrack>()> make;
        // The client's transfer.
        std::function<EKVStatus(VLK4SequencerTrack&)> transfer;
        // Its answer once a sequencer that prepared the track let go of it.
        EKVStatus letGo;
        // Its answer on a track prepared in free run.
        EKVStatus freeRun;
    };
    const Kind kinds[] = {
        {"video", [&] { return VLK4MakeTrack<VLK4VideoTrack>(mDevice, &frameBlock); },
         [](VLK4SequencerTrack& track)
         {
             VLK4VideoTrackTransfer transfer(nullptr, 0x1000);
             return static_cast<VLK4VideoTrack&>(track).TransferVideoBuffer(transfer);
         },
         2, -2},
        {"audio", [&] { return VLK4MakeTrack<VLK4AudioTrack>(mDevice, &audioBlock); },
         [](VLK4SequencerTrack& track)
         {
             VLK4AudioTrackTransfer transfer(nullptr, 6400, 6400);
             return static_cast<VLK4AudioTrack&>(track).TransferAudioBuffer(transfer);
         },
         2, -2},
        {"frame", [&] { return VLK4MakeTrack<VLK4FrameTrack>(mDevice, &slotBlock); },
         [](VLK4SequencerTrack& track)
         {
             return static_cast<VLK4FrameTrack&>(track).TransferTrackBuffer(
                 static_cast<VLK4FrameTrackTransfer*>(nullptr));
         },
         2, -2},
        {"effect", [&] { return VLK4MakeTrack<VLK4EffectTrack>(mDevice, &effectBlock); },
         [](VLK4SequencerTrack& track)
         { return static_cast<VLK4EffectTrack&>(track).TransferEffect(nullptr); },
         -107, -2},
        {"time code write", [&] { return VLK4MakeTrack<VLK4TimeCodeWriteTrack>(mDevice, &timeCodeWriter); },
         [](VLK4SequencerTrack& track)
         {
             VLK4TimeCodeWriteTrackData timeCode;
             return static_cast<VLK4TimeCodeWriteTrack&>(track).TransferTimeCodeData(&timeCode);
         },
         -107, -2},
        {"time code read", [&] { return VLK4MakeTrack<VLK4TimeCodeReadTrack>(mDevice, &timeCodeReader); },
         [](VLK4SequencerTrack& track)
         {
             VLK4TimeCodeReadTrackData timeCode;
             return static_cast<VLK4TimeCodeReadTrack&>(track).TransferTimeCodeData(&timeCode);
         },
         -107, -2},
        {"a track of the base's",
         [&]
         {
             auto track = std::make_unique<VLK4TestTrack>();
             track->tasks = 1;
             track->taskInit = true;
             return std::unique_ptr<VLK4SequencerTrack>(std::move(track));
         },
         [](VLK4SequencerTrack& track)
         {
             // Signals the clock event it was handed, if it still holds one.
             static_cast<VLK4TestTrack&>(track).Kick();
             return EKV_STATUS_SUCCESS;
         },
         2, 2},
    };

    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        for (const auto& order : orders)
        {
            SCOPED_TRACE(order.name);
            // Listed after the track: its TaskInit fails when asked to, after the track's.
            VLK4TestTrack after;
            after.tasks = 1;
            after.taskInit = true;
            std::unique_ptr<VLK4SequencerTrack> track = kind.make();
            ASSERT_NE(nullptr, track);
            auto sequencer = std::make_unique<VLK4Sequencer>("Lifetimes");
            ASSERT_EQ(2, sequencer->Initialize(&mDevice));
            ASSERT_EQ(2, sequencer->SetClockSource(VLK4_InterruptSource_VideoOutput));
            ASSERT_EQ(2, sequencer->SetQueueSize(4));
            ASSERT_EQ(2, sequencer->AddTrack(track.get()));
            ASSERT_EQ(2, sequencer->AddTrack(&after));
            bool freeRun = false;
            for (Step step : order.steps)
            {
                switch (step)
                {
                case Prepare:
                case PrepareFreeRun:
                    freeRun = step == PrepareFreeRun;
                    ASSERT_EQ(2, sequencer->SetSequencerMode(freeRun ? VLK4_SequencerMode_FreeRun
                                                                     : VLK4_SequencerMode_ValidWait));
                    ASSERT_EQ(2, sequencer->Prepare());
                    break;
                case FailPrepare:
                    after.taskInitResult = -11;
                    ASSERT_EQ(-11, sequencer->Prepare());
                    after.taskInitResult = 2;
                    break;
                case Release:
                    ASSERT_EQ(2, sequencer->Release());
                    break;
                case Remove:
                    ASSERT_EQ(2, sequencer->RemoveTrack(track.get()));
                    // Gone from the list: a second removal finds nothing.
                    EXPECT_EQ(-2, sequencer->RemoveTrack(track.get()));
                    break;
                case Transfer:
                    EXPECT_EQ(freeRun ? kind.freeRun : kind.letGo, kind.transfer(*track));
                    break;
                case DestroyTrack:
                    track.reset();
                    break;
                case DestroySequencer:
                    // Outliving its track, it serves on with the track left.
                    if (track == nullptr)
                    {
                        ASSERT_EQ(2, sequencer->Release());
                        ASSERT_EQ(2, sequencer->SetSequencerMode(VLK4_SequencerMode_ValidWait));
                        EXPECT_EQ(2, sequencer->Prepare());
                        EXPECT_EQ(2, sequencer->Release());
                    }
                    sequencer.reset();
                    break;
                }
            }
        }
    }
}

} // namespace
