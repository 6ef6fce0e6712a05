// The register track and the two timecode tracks: call by call where a case needs the slots in a given
// state, and end to end with the sequencer on a simulated Pemto's manual clock, where blocks of the test's
// own carry timecodes into and out of the board's registers.

#include "vlk4/sequencer/VLK4RegisterTrack.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrack.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrack.h"

#include "platform/sim/SimTimeCode.h"
#include "tests/vlk4/sequencer/VLK4RegisterTrackTestBlocks.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/sequencer/VLK4SlotData.h"
#include "tests/vlk4/sequencer/VLK4TrackLogWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace
{

// kLow and kHigh must stay adjacent, as must the three kRead registers: the sequenced fixture
// hooks them as ranges, two from kLow and three from kReadLow. kStatus lies between the ranges and
// has no hook, so a test that reads it pokes the value first.
constexpr uint32_t kLow = 0x3010;
constexpr uint32_t kHigh = 0x3011;
constexpr uint32_t kStatus = 0x3012;
constexpr uint32_t kReadLow = 0x3013;
constexpr uint32_t kReadHigh = 0x3014;
constexpr uint32_t kReadStatus = 0x3015;
constexpr int32_t kGroup = 66;

// The timecode 10:00:00:00 plus a count of frames at 25 frames per second, in the camera's form.
uint32_t TimeCode(uint64_t frames)
{
    // Ten hours at 25 frames per second are 10 * 3600 * 25 = 900000 frames, so TimeCode(7)
    // converts count 900007, which is 10:00:00:07.
    return SimTimeCode::Binary(SimTimeCode::FromCount(10u * 3600u * 25u + frames, 25, false));
}

// A track of four slots prepared and called by the test alone, each slot with a run of 8 tasks.
class VLK4RegisterTrackDirectTest : public ::testing::Test
{
protected:
    // The modes and the block go in before the track's own Prepare, because a prepared track
    // refuses set-up calls with -2. No device and no sequencer take part: each test plays the
    // sequencer's role by calling TaskValid, SlotDone, Flush and SequenceState itself.
    void Prepare(VLK4RegisterTrack& track, bool syncWrite, bool syncRead, unsigned slots = 4,
                 VLK4SequencerMode mode = VLK4_SequencerMode_ValidWait)
    {
        ASSERT_EQ(2, track.Initialize(nullptr));
        ASSERT_EQ(2, track.SetSyncWriteMode(syncWrite));
        ASSERT_EQ(2, track.SetSyncReadMode(syncRead));
        ASSERT_EQ(2, track.AddWidget(&mWriter));
        ASSERT_EQ(2u, track.NumTasksRequired());
        ASSERT_EQ(2, track.Prepare(mode, slots, 25, 1, nullptr));
        // Sized in full before the first TaskInit, since the track keeps the pointers it gets
        // there and later writes values through them; growing the vector afterwards would leave
        // them dangling. The writer uses two tasks of each run of 8, so slot 1's words are
        // mTasks[8] and mTasks[9].
        mTasks.assign(slots * 8, _VLK4RegSequenceTask{});
        for (unsigned slot = 0; slot < slots; slot++)
        {
            ASSERT_EQ(2, track.TaskInit(slot, &mTasks[slot * 8]));
        }
    }

    uint32_t SyncNumber(VLK4RegisterTrack& track)
    {
        VLK4RegisterTrackStatus status{};
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. If the call fails, the zeroed status is what the caller gets.
        EXPECT_EQ(2, track.GetTrackStatus(status));
        return status.lastSyncNumber;
    }

    // A member of the fixture, so that it outlives the track, which is a local of each test body
    // and holds a pointer to it.
    VLK4TestTimeCodeWriter mWriter{kLow, kHigh};
    std::vector<_VLK4RegSequenceTask> mTasks;
};

// A sync number modulo the slot count is its slot. When the next number does not fit the slot
// asked for, the track moves to the start of the next round and adds the slot: (next / 4 + 1) * 4
// + slot.
TEST_F(VLK4RegisterTrackDirectTest, SyncNumbersNameTheirSlots)
{
    VLK4RegisterTrack track;
    Prepare(track, false, false);
    // Armed at prepare as 0 to 3; slot 0 again gives 4 and leaves 5 next.
    EXPECT_EQ(1u, track.TaskValid(0));
    EXPECT_EQ(4u, SyncNumber(track));
    struct Case
    {
        unsigned slot;
        uint32_t syncNumber;
    };
    // Next 5 does not name slot 3: it jumps to slot 3's number in the next round of four, 11, then 12
    // names slot 0 as it stands.
    const Case cases[] = {{3, 11}, {0, 12}, {1, 13}, {1, 17}};
    // The last case asks for slot 1 twice running. After 13 the next number is 14, which names
    // slot 2, so slot 1 gets 16 + 1 = 17.
    for (const Case& c : cases)
    {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        EXPECT_EQ(1u, track.TaskValid(c.slot));
        EXPECT_EQ(c.syncNumber, SyncNumber(track));
        VLK4RegisterTrackSyncStatus status{};
        ASSERT_EQ(2, track.GetRegisterDataStatus(c.syncNumber, status));
        EXPECT_EQ(c.syncNumber, status.syncNumber);
        // The slot has been armed under this number but has neither been written nor run, which
        // reads as -1.
        EXPECT_EQ(-1, status.status);
    }
    // Slots run from 0 to 3. One past the end is answered as not valid, and no number is used up
    // for it.
    EXPECT_EQ(0u, track.TaskValid(4));
    // The numbers go on rising over the next prepare.
    ASSERT_EQ(2, track.Prepare(VLK4_SequencerMode_ValidWait, 4, 25, 1, nullptr));
    // 17 left 18 as the next number. It names slot 2, so arming slot 0 skips to the next round,
    // which starts at 20.
    EXPECT_EQ(23u, SyncNumber(track)); // slots 0..3 as 20..23
}

TEST_F(VLK4RegisterTrackDirectTest, WritesFillTheSlotsInTurnAndAreRefusedWhenNoneIsFree)
{
    VLK4TimeCodeWriteTrack track;
    // Two slots in write mode: a slot becomes valid for the sequencer once a transfer has filled
    // it, and takes new data only after SlotDone.
    Prepare(track, true, false, 2);
    VLK4TrackLogWatch log(kGroup);
    EXPECT_EQ(0u, track.TaskValid(0)); // nothing written yet
    VLK4TimeCodeWriteTrackData first, second, third;
    first.mTimeCodeLow = 0x10203040;
    first.mTimeCodeHigh = 0x55;
    // The transfer writes the values straight into the slot's tasks through the pointers kept from
    // TaskInit, and stores the sync number it used in the caller's data set. That is why both can
    // be checked before anything has run.
    ASSERT_EQ(2, track.TransferTimeCodeData(&first));
    ASSERT_EQ(2, track.TransferTimeCodeData(&second));
    EXPECT_EQ(0u, first.mSyncNumber);
    EXPECT_EQ(1u, second.mSyncNumber);
    EXPECT_EQ(0x10203040u, mTasks[0].value);
    EXPECT_EQ(0x55u, mTasks[1].value);
    EXPECT_EQ(kLow, mTasks[0].registerNumber);
    EXPECT_EQ(kHigh, mTasks[1].registerNumber);
    EXPECT_EQ(1u, track.TaskValid(0));
    EXPECT_EQ(1u, track.TaskValid(1));

    // Both slots are written and neither is done, so there is nowhere to put a third set. The
    // transfer fails at once with -2, while the wait with a timeout of 0 answers -3.
    EXPECT_EQ(-2, track.TransferTimeCodeData(&third));
    EXPECT_EQ(1, log.Count("VLK4RegisterTrack::TransferWriteData() no slot ready to write", 3));
    EXPECT_EQ(-3, track.WaitForTimeCodeData(0));

    // The last argument is the time the slot reports afterwards as interruptTime. Being done frees
    // slot 0 for writing, yet its status can still be read under number 0 until a new transfer
    // takes the slot.
    VLK4SequencerData done = VLK4SlotData(0, cVLK4SlotRunning, 7);
    ASSERT_EQ(2, track.SlotDone(&done));
    EXPECT_EQ(2, track.WaitForTimeCodeData(0));
    VLK4RegisterTrackSyncStatus status{};
    ASSERT_EQ(2, track.GetRegisterDataStatus(0, status));
    EXPECT_TRUE(status.done);
    EXPECT_TRUE(status.written);
    EXPECT_EQ(2, status.status);
    EXPECT_EQ(7, status.interruptTime);
    // A data set of another class, and none at all, are written as zeros.
    VLK4TimeCodeReadTrackData other;
    other.mTimeCodeLow = 0x77;
    // The next number is 2, which names slot 0. Its tasks still hold the words of the first set,
    // so the zeros show that they were overwritten and not just left alone. The sync number is
    // handed back even to a set of another class.
    ASSERT_EQ(2, track.TransferWriteData(&other));
    EXPECT_EQ(0u, mTasks[0].value);
    EXPECT_EQ(0u, mTasks[1].value);
    EXPECT_EQ(2u, other.mSyncNumber);
    VLK4SequencerData doneOne = VLK4SlotData(1, cVLK4SlotRunning, 8);
    ASSERT_EQ(2, track.SlotDone(&doneOne));
    // A non-zero value is planted in slot 1's first task, so that the zero found after the null
    // transfer can only come from that transfer.
    mTasks[8].value = 0x99;
    ASSERT_EQ(2, track.TransferTimeCodeData(nullptr));
    EXPECT_EQ(0u, mTasks[8].value);
    EXPECT_EQ(0u, mTasks[9].value);
}

TEST_F(VLK4RegisterTrackDirectTest, StatusOfASyncNumberWhoseSlotMovedOnIsRefused)
{
    VLK4RegisterTrack track;
    Prepare(track, true, false, 2);
    VLK4TrackLogWatch log(kGroup);
    for (unsigned round = 0; round < 3; round++)
    {
        VLK4RegisterTrackData data;
        ASSERT_EQ(2, track.TransferWriteData(&data));
        EXPECT_EQ(round, data.mSyncNumber);
        // With two slots, numbers 0 and 2 share slot 0 and number 1 has slot 1. The round doubles
        // as the interrupt time, which tells later whose status was returned.
        VLK4SequencerData done = VLK4SlotData(round % 2, cVLK4SlotRunning, round);
        ASSERT_EQ(2, track.SlotDone(&done));
    }
    VLK4RegisterTrackSyncStatus status{};
    // Number 0 leads to slot 0, but that slot now carries number 2. The track compares the two and
    // refuses, so a caller never gets a newer transfer's status under an old number.
    EXPECT_EQ(-2, track.GetRegisterDataStatus(0, status));
    EXPECT_EQ(
        1,
        log.Count("VLK4RegisterTrack::GetVideoBufferStatus() sync number does not match  request 0  buffer 2",
                  3));
    ASSERT_EQ(2, track.GetRegisterDataStatus(2, status));
    EXPECT_EQ(2, status.interruptTime);
    // Sync number 1 is in its slot and in the history alike.
    ASSERT_EQ(2, track.GetRegisterDataStatus(1, status));
    EXPECT_EQ(1, status.interruptTime);
}

TEST_F(VLK4RegisterTrackDirectTest, AFlushSendsTheNextWriteToTheSlotAfterTheKeptOne)
{
    VLK4RegisterTrack track;
    Prepare(track, true, false);
    for (unsigned round = 0; round < 3; round++)
    {
        ASSERT_EQ(2, track.TransferWriteData(nullptr));
    }
    // Slot 0 was kept, slot 1 discarded, the driver is at slot 2.
    VLK4SequencerData flush{};
    // flushSlot is the last slot to keep and slot is where the driver stands. What lies strictly
    // between them is discarded: here slot 1 alone. Slot 2 keeps its data and stays valid.
    flush.flushSlot = 0;
    flush.slot = 2;
    ASSERT_EQ(2, track.Flush(&flush));
    VLK4RegisterTrackSyncStatus status{};
    // A discarded slot counts as done as well as flushed, so a client that waits for the number to
    // finish is not left waiting.
    ASSERT_EQ(2, track.GetRegisterDataStatus(1, status));
    EXPECT_TRUE(status.flushed);
    EXPECT_TRUE(status.done);
    EXPECT_EQ(0u, track.TaskValid(1));
    EXPECT_EQ(1u, track.TaskValid(2));
    VLK4RegisterTrackData data;
    ASSERT_EQ(2, track.TransferWriteData(&data));
    // Next was 3, which names slot 3: slot 1's number in the next round is 5.
    EXPECT_EQ(5u, data.mSyncNumber);
    EXPECT_EQ(1u, track.TaskValid(1));
}

TEST_F(VLK4RegisterTrackDirectTest, WithNeitherModeEverySlotIsRearmedAndTheValidSlotTrailsTheCompleteOne)
{
    VLK4RegisterTrack track;
    Prepare(track, false, false);
    EXPECT_EQ(0u, track.GetTrackFlags());
    EXPECT_FALSE(track.TaskWriteRequired());
    EXPECT_FALSE(track.TaskReadRequired());
    VLK4SequencerData state = VLK4SlotData(0);
    VLK4SequencerTrackData trackData{};
    // Before any slot is done, the complete slot is the one before slot 0, wrapping to 3, and the
    // valid slot is one further back, 2.
    ASSERT_EQ(2, track.SequenceState(&state, &trackData));
    EXPECT_EQ(3u, trackData.completeSlot);
    EXPECT_EQ(2u, trackData.validSlot);
    for (unsigned slot = 0; slot < 4; slot++)
    {
        VLK4SequencerData done = VLK4SlotData(slot);
        ASSERT_EQ(2, track.SlotDone(&done));
        EXPECT_EQ(1u, track.TaskValid(slot));
        // The state passed in stays at slot 0 through the whole loop, so the answer follows the
        // last SlotDone. For slot 0 the valid slot is (0 + 3) % 4 = 3.
        ASSERT_EQ(2, track.SequenceState(&state, &trackData));
        EXPECT_EQ(slot, trackData.completeSlot);
        EXPECT_EQ((slot + 3) % 4, trackData.validSlot);
    }
    // Without a sync mode the slots are not the client's to fill or empty, so each client call is
    // refused whatever data it brings.
    EXPECT_EQ(-2, track.TransferWriteData(nullptr));
    EXPECT_EQ(-2, track.TransferReadData(nullptr));
    EXPECT_EQ(-2, track.WaitForWriteData(0));
}

TEST_F(VLK4RegisterTrackDirectTest, TimeCodeReadsFillOnlyTheirOwnDataSets)
{
    VLK4TestTimeCodeReader reader{kLow, kHigh, kStatus};
    VLK4TimeCodeReadTrack track;
    // Set up by hand, as the fixture's Prepare would add the writer block. The read mode is never
    // set here: the flags checked below show that this track turns it on itself.
    ASSERT_EQ(2, track.Initialize(nullptr));
    ASSERT_EQ(2, track.AddWidget(&reader));
    EXPECT_EQ(3u, track.NumTasksRequired());
    EXPECT_EQ(VLK4_SequencerTrackFlag_Read | VLK4_SequencerTrackFlag_Transfer, track.GetTrackFlags());
    EXPECT_EQ(VLK4_SequencerTrackType_TimeCodeRead, track.GetTrackType());
    ASSERT_EQ(2, track.Prepare(VLK4_SequencerMode_ValidWait, 4, 25, 1, nullptr));
    mTasks.assign(4 * 3, _VLK4RegSequenceTask{});
    for (unsigned slot = 0; slot < 4; slot++)
    {
        ASSERT_EQ(2, track.TaskInit(slot, &mTasks[slot * 3]));
        // The reverse of writing: an empty slot is what the sequencer needs, so all slots are
        // valid at first. A slot drops out when it is done and comes back once the client has read
        // it.
        EXPECT_EQ(1u, track.TaskValid(slot));
        mTasks[slot * 3].readBack = 0x100 + slot;
        mTasks[slot * 3 + 1].readBack = 0x200 + slot;
        // Only odd slots report a timecode as present, so slot 0 must come back with
        // mTimeCodeValid false even though its words are filled.
        mTasks[slot * 3 + 2].readBack = slot % 2;
    }
    EXPECT_EQ(-3, track.WaitForTimeCodeData(0));
    for (unsigned slot = 0; slot < 3; slot++)
    {
        VLK4SequencerData done = VLK4SlotData(slot);
        ASSERT_EQ(2, track.SlotDone(&done));
        EXPECT_EQ(0u, track.TaskValid(slot)); // not read yet
    }
    VLK4TimeCodeReadTrackData data;
    ASSERT_EQ(2, track.TransferTimeCodeData(&data));
    EXPECT_EQ(0u, data.mSyncNumber);
    EXPECT_EQ(0x100u, data.mTimeCodeLow);
    EXPECT_EQ(0x200u, data.mTimeCodeHigh);
    EXPECT_FALSE(data.mTimeCodeValid);
    EXPECT_EQ(1u, track.TaskValid(0)); // read: re-armed as 4
    // Null goes to a scratch set; a set of another class is left as it was.
    ASSERT_EQ(2, track.TransferTimeCodeData(nullptr));
    VLK4TimeCodeWriteTrackData other;
    other.mTimeCodeLow = 0x77;
    // The null read used up slot 1, so this one takes slot 2 and its number. Slot 3 was never
    // done, which leaves nothing for the wait that follows.
    ASSERT_EQ(2, track.TransferReadData(&other));
    EXPECT_EQ(2u, other.mSyncNumber);
    EXPECT_EQ(0x77u, other.mTimeCodeLow);
    EXPECT_EQ(-3, track.WaitForTimeCodeData(0));
}

TEST_F(VLK4RegisterTrackDirectTest, ClientCallsAreRefusedInFreeRunAndBeforePrepare)
{
    VLK4TimeCodeWriteTrack writer;
    VLK4TimeCodeReadTrack reader;
    VLK4TimeCodeWriteTrackData data;
    VLK4RegisterTrackSyncStatus sync{};
    VLK4RegisterTrackStatus status{};
    ASSERT_EQ(2, writer.Initialize(nullptr));
    EXPECT_EQ(-2, writer.TransferTimeCodeData(&data));
    EXPECT_EQ(-2, writer.WaitForTimeCodeData(0));
    EXPECT_EQ(-2, writer.GetRegisterDataStatus(0, sync));
    EXPECT_EQ(-2, writer.GetTrackStatus(status));
    // Now the track is prepared and in write mode, so the refusals that follow come from free run
    // alone.
    Prepare(writer, true, false, 4, VLK4_SequencerMode_FreeRun);
    EXPECT_EQ(-2, writer.TransferTimeCodeData(&data));
    EXPECT_EQ(-2, writer.WaitForTimeCodeData(0));
    EXPECT_EQ(-2, writer.GetRegisterDataStatus(0, sync));
    EXPECT_EQ(-2, writer.GetTrackStatus(status));
    // Set up is refused while prepared.
    EXPECT_EQ(-2, writer.SetSyncReadMode(true));
    EXPECT_EQ(-2, writer.AddWidget(&mWriter));
    EXPECT_EQ(2, writer.Release());
    // Once released, the track gets as far as looking at its argument: null is answered with -6,
    // not with the -2 of a wrong state.
    EXPECT_EQ(-6, writer.AddWidget(nullptr));
    EXPECT_EQ(2, writer.RemoveWidget(&mWriter));
    EXPECT_EQ(-2, writer.RemoveWidget(&mWriter));
    ASSERT_EQ(2, reader.Initialize(nullptr));
    VLK4TimeCodeReadTrackData read;
    EXPECT_EQ(-2, reader.TransferTimeCodeData(&read));
    EXPECT_EQ(-2, reader.WaitForTimeCodeData(0));
}

TEST_F(VLK4RegisterTrackDirectTest, BlocksGetConsecutiveRunsAndAFailureIsAnsweredAsTheCount)
{
    VLK4TestRegisterBlock first(2), empty(0), last(3);
    VLK4RegisterTrack track;
    ASSERT_EQ(2, track.Initialize(nullptr));
    for (VLK4TestRegisterBlock* block : {&first, &empty, &last})
    {
        ASSERT_EQ(2, track.AddWidget(block));
    }
    EXPECT_EQ(5u, track.NumTasksRequired());
    EXPECT_EQ(1u, track.PipelineDepthRequired());
    ASSERT_EQ(2, track.SetTrackAdvance(2));
    EXPECT_EQ(3u, track.PipelineDepthRequired());
    ASSERT_EQ(2, track.Prepare(VLK4_SequencerMode_ValidWait, 2, 25, 1, nullptr));
    _VLK4RegSequenceTask tasks[10] = {};
    // Blocks get their runs in the order they were added. From tasks[5] the first block takes 5
    // and 6 and the last takes 7 to 9; the empty one is given tasks[7] too, but claims nothing of
    // it.
    ASSERT_EQ(2, track.TaskInit(1, &tasks[5]));
    EXPECT_EQ(&tasks[5], first.initialised[1]);
    EXPECT_EQ(&tasks[7], empty.initialised[1]);
    EXPECT_EQ(&tasks[7], last.initialised[1]);
    EXPECT_EQ(-4, track.TaskInit(2, tasks));
    ASSERT_EQ(2, track.Release());

    empty.numTasksResult = -9;
    // The count is unsigned, so -9 comes back as 4294967287. A caller must look at it as a status
    // before using it as a size. The good block added after the failing one does not hide the
    // error.
    EXPECT_EQ(static_cast<unsigned>(-9), track.NumTasksRequired());
}

// A block's failed write is the data set's fate even when a block after it writes its part well; the slot
// still goes to the sequencer.
TEST_F(VLK4RegisterTrackDirectTest, AFailedWriteIsNotHiddenByALaterBlock)
{
    VLK4TestRegisterBlock later(0);
    VLK4TimeCodeWriteTrack track;
    ASSERT_EQ(2, track.Initialize(nullptr));
    ASSERT_EQ(2, track.AddWidget(&mWriter));
    ASSERT_EQ(2, track.AddWidget(&later));
    ASSERT_EQ(2u, track.NumTasksRequired());
    ASSERT_EQ(2, track.Prepare(VLK4_SequencerMode_ValidWait, 2, 25, 1, nullptr));
    mTasks.assign(16, _VLK4RegSequenceTask{});
    ASSERT_EQ(2, track.TaskInit(0, &mTasks[0]));
    ASSERT_EQ(2, track.TaskInit(1, &mTasks[8]));
    // Set after the slots are initialised, so that only the transfer fails. The failing block was
    // added first: were the last block's result simply returned, the success of the later one
    // would cover the error.
    mWriter.writeResult = EKV_STATUS_BAD_PARAMETER;
    VLK4TrackLogWatch log(kGroup);

    VLK4TimeCodeWriteTrackData data;
    EXPECT_EQ(-11, track.TransferTimeCodeData(&data));

    EXPECT_EQ(1, log.Count("VLK4RegisterTrack::TransferWriteData() register wrtie transfer failed", 3));
    VLK4RegisterTrackSyncStatus status{};
    ASSERT_EQ(2, track.GetRegisterDataStatus(0, status));
    EXPECT_EQ(-11, status.status);
    EXPECT_TRUE(status.written);
    EXPECT_EQ(1u, track.TaskValid(0));
}

// The sequencer on the board's clock, with the track's blocks on the board's registers.
class VLK4RegisterTrackSequencedTest : public VLK4SequencerFixture
{
protected:
    struct Written
    {
        uint64_t tick;
        uint32_t reg;
        uint32_t value;
    };

    void SetUp() override
    {
        // The base class goes first, since the hooks need the board it provides.
        VLK4SequencerFixture::SetUp();
        Board().Registers().SetWriteHook(
            kLow, 2,
            [this](uint32_t reg, uint32_t value)
            {
                // The hook stores the value itself, so that mLoopReader's tasks can read back from
                // the same registers what was written.
                Board().Registers().Poke(reg, value);
                std::lock_guard<std::mutex> hold(mLock);
                mWritten.push_back({Board().SequenceClock().Ticks(), reg, value});
            });
        // The camera's timecode advances by one frame per tick; user bits count the ticks; a timecode is
        // always present.
        Board().Registers().SetReadHook(kReadLow, 3,
                                        [this](uint32_t reg) -> uint32_t
                                        {
                                            // All three words come from the board's tick, so a
                                            // reader can work out from the high word which tick a
                                            // set was taken on, and check the low word against it.
                                            const uint64_t tick = Board().SequenceClock().Ticks();
                                            if (reg == kReadLow)
                                            {
                                                return TimeCode(tick);
                                            }
                                            return reg == kReadHigh
                                                       ? 0xC0DE0000u + static_cast<uint32_t>(tick)
                                                       : 1u;
                                        });
    }

    void TearDown() override
    {
        // The sequencer is released while the device is still open and before the tracks and
        // blocks it points to are destroyed with the fixture.
        mSequencer.Release();
        VLK4SequencerFixture::TearDown();
    }

    std::vector<Written> WrittenWords()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mWritten;
    }

    std::mutex mLock;
    std::vector<Written> mWritten;
    // Blocks and tracks outlive the sequencer's run, which TearDown ends.
    VLK4TestTimeCodeWriter mTimeCodeWriter{kLow, kHigh};
    VLK4TestTimeCodeReader mTimeCodeReader{kReadLow, kReadHigh, kReadStatus};
    // Reads back the words the writer's tasks of the same slot wrote just before.
    VLK4TestTimeCodeReader mLoopReader{kLow, kHigh, kStatus};
    VLK4TestRegisterBlock mFailing{1};
    VLK4TimeCodeWriteTrack mWriteTrack;
    VLK4TimeCodeReadTrack mReadTrack;
    VLK4RegisterTrack mBothTrack;
};

TEST_F(VLK4RegisterTrackSequencedTest, WrittenTimeCodesReachTheRegistersOnTheirSlotsTicksInOrder)
{
    VLK4TimeCodeWriteTrack& track = mWriteTrack;
    VLK4TestTimeCodeWriter& writer = mTimeCodeWriter;
    ASSERT_EQ(2, track.Initialize(&mDevice));
    ASSERT_EQ(2, track.AddWidget(&writer));
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.AddTrack(&track));
    ASSERT_EQ(2, mSequencer.Prepare());
    EXPECT_EQ(1u, writer.prepares);
    // All four slots are filled before the start, so the engine has a full queue from its first
    // tick and the frames can run on consecutive ticks.
    for (uint32_t frame = 0; frame < 4; frame++)
    {
        VLK4TimeCodeWriteTrackData data;
        data.mTimeCodeLow = TimeCode(frame);
        data.mTimeCodeHigh = 0xAB00u + frame;
        ASSERT_EQ(2, track.WaitForTimeCodeData(0)) << frame;
        ASSERT_EQ(2, track.TransferTimeCodeData(&data)) << frame;
        EXPECT_EQ(frame, data.mSyncNumber);
    }
    EXPECT_EQ(-3, track.WaitForTimeCodeData(0));
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 0; tick < 6; tick++)
    {
        Tick();
    }
    const std::vector<Written> written = WrittenWords();
    ASSERT_GE(written.size(), 8u);
    for (uint32_t frame = 0; frame < 4; frame++)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(kLow, written[2 * frame].reg);
        EXPECT_EQ(TimeCode(frame), written[2 * frame].value);
        EXPECT_EQ(kHigh, written[2 * frame + 1].reg);
        EXPECT_EQ(0xAB00u + frame, written[2 * frame + 1].value);
        // Each frame leaves two words, low then high, so frame 3 is at entries 6 and 7. Which tick
        // comes first is left open; what is required is that frame 3 runs three ticks after it,
        // and that both its words land on the same tick.
        EXPECT_EQ(written[0].tick + frame, written[2 * frame].tick);
        EXPECT_EQ(written[2 * frame].tick, written[2 * frame + 1].tick);
    }
    // The finished slots are free again and know when they ran.
    EXPECT_EQ(2, track.WaitForTimeCodeData(0));
    VLK4RegisterTrackSyncStatus status{};
    ASSERT_EQ(2, track.GetRegisterDataStatus(0, status));
    EXPECT_TRUE(status.done);
    EXPECT_EQ(2, status.status);
}

TEST_F(VLK4RegisterTrackSequencedTest, ReadTimeCodesComeBackPerTickWithTheirSyncNumbers)
{
    VLK4TimeCodeReadTrack& track = mReadTrack;
    VLK4TestTimeCodeReader& reader = mTimeCodeReader;
    ASSERT_EQ(2, track.Initialize(&mDevice));
    ASSERT_EQ(2, track.AddWidget(&reader));
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.AddTrack(&track));
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    std::vector<VLK4TimeCodeReadTrackData> frames;
    for (int tick = 0; tick < 10 && frames.size() < 6; tick++)
    {
        Tick();
        // Everything that is ready is drained on each tick. A finished slot is armed again only
        // once it has been read, so unread sets would use up the queue of four and leave gaps in
        // the ticks.
        while (track.WaitForTimeCodeData(0) == 2)
        {
            VLK4TimeCodeReadTrackData data;
            ASSERT_EQ(2, track.TransferTimeCodeData(&data));
            frames.push_back(data);
        }
    }
    ASSERT_GE(frames.size(), 6u);
    // The start tick is taken from the first set and the others are measured from it. If the first
    // high word ends in 5, frame 2 must end in 7 and carry TimeCode(7), so a lost or repeated tick
    // shows up.
    const uint32_t firstTick = frames[0].mTimeCodeHigh - 0xC0DE0000u;
    for (uint32_t frame = 0; frame < frames.size(); frame++)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(frame, frames[frame].mSyncNumber);
        EXPECT_TRUE(frames[frame].mTimeCodeValid);
        EXPECT_EQ(0xC0DE0000u + firstTick + frame, frames[frame].mTimeCodeHigh);
        EXPECT_EQ(TimeCode(firstTick + frame), frames[frame].mTimeCodeLow);
        VLK4RegisterTrackSyncStatus status{};
        // Just the last four numbers are asked for, as many as there are slots: with 6 frames, 2
        // to 5. An older number may have given way to a later one in the same slot.
        if (frame + 4 >= frames.size())
        {
            ASSERT_EQ(2, track.GetRegisterDataStatus(frame, status));
            EXPECT_TRUE(status.read);
        }
    }
}

TEST_F(VLK4RegisterTrackSequencedTest, BothWaysEachSlotIsWrittenRunAndReadInTurn)
{
    VLK4RegisterTrack& track = mBothTrack;
    VLK4TestTimeCodeWriter& writer = mTimeCodeWriter;
    VLK4TestTimeCodeReader& reader = mLoopReader;
    // No hook serves this register, so the 1 that the reader block takes as a valid timecode has
    // to be put there by hand.
    Board().Registers().Poke(kStatus, 1);
    ASSERT_EQ(2, track.Initialize(&mDevice));
    ASSERT_EQ(2, track.SetSyncWriteMode(true));
    ASSERT_EQ(2, track.SetSyncReadMode(true));
    // The order matters: a slot's tasks run in the order the blocks were added, so the writer's
    // words are in the registers before the reader fetches them. Reversed, each slot would read
    // back its predecessor's words.
    ASSERT_EQ(2, track.AddWidget(&writer));
    ASSERT_EQ(2, track.AddWidget(&reader));
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.AddTrack(&track));
    ASSERT_EQ(2, mSequencer.Prepare());
    EXPECT_EQ(-3, track.WaitForReadData(0));
    uint32_t next = 0;
    // A fatal assertion in here leaves only the lambda, not the test. The counter is both the
    // frame written and the sync number expected, which ties the two together for the check on the
    // way back.
    auto write = [&]
    {
        VLK4TimeCodeWriteTrackData data;
        data.mTimeCodeLow = TimeCode(next);
        data.mTimeCodeHigh = 0x5000u + next;
        ASSERT_EQ(2, track.TransferWriteData(&data));
        EXPECT_EQ(next, data.mSyncNumber);
        next++;
    };
    for (int slot = 0; slot < 4; slot++)
    {
        write();
    }
    EXPECT_EQ(-3, track.WaitForWriteData(0));
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    uint32_t read = 0;
    for (int tick = 0; tick < 12 && read < 8; tick++)
    {
        Tick();
        // The loop ends by itself, because the slot refilled below cannot finish before the next
        // tick. Reading set N must give TimeCode(N), so a slot read too early or twice would fail
        // here.
        while (track.WaitForReadData(0) == 2)
        {
            VLK4TimeCodeReadTrackData data;
            ASSERT_EQ(2, track.TransferReadData(&data));
            EXPECT_EQ(read, data.mSyncNumber);
            EXPECT_EQ(TimeCode(read), data.mTimeCodeLow);
            EXPECT_EQ(0x5000u + read, data.mTimeCodeHigh);
            EXPECT_TRUE(data.mTimeCodeValid);
            read++;
            // The slot just read takes the next data set.
            ASSERT_EQ(2, track.WaitForWriteData(0));
            write();
        }
    }
    // Eight sets are two rounds of the four slots, so each slot has also been reused after a read.
    EXPECT_GE(read, 8u);
}

TEST_F(VLK4RegisterTrackSequencedTest, ABlocksFailureEndsThePrepareWithItsStatus)
{
    VLK4RegisterTrack& track = mBothTrack;
    VLK4TestRegisterBlock& failing = mFailing;
    // The failure is planted in the task count, which the sequencer asks for during its Prepare.
    // The -9 passes through the track's unsigned answer and comes out as the status of Prepare
    // itself.
    failing.numTasksResult = -9;
    ASSERT_EQ(2, track.Initialize(&mDevice));
    ASSERT_EQ(2, track.AddWidget(&failing));
    ASSERT_EQ(2, mSequencer.AddTrack(&track));
    EXPECT_EQ(-9, mSequencer.Prepare());
}

} // namespace
