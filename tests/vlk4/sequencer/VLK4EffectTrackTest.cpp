// The effect track: a block's current settings written as the register tasks of one slot, so that they take
// effect on that slot's clock period; end to end with the sequencer on a simulated Pemto's manual clock, and
// call by call where a case needs the slots in a given state.

#include "vlk4/sequencer/VLK4EffectTrack.h"

#include "tests/vlk4/sequencer/VLK4FrameTrackTestBlocks.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/sequencer/VLK4SlotData.h"
#include "tests/vlk4/sequencer/VLK4TrackLogWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Proves that settings copied into a slot's tasks reach the register in slot order, one tick
// apart, and that effect numbers stay tied to slots. An effect belongs to the slot given by its
// number's remainder over the slot count, so with four slots effect 4 uses slot 0. The first test
// lets the sequencer drive the track; later ones call the track directly and play the driver's
// part through SlotValid, SlotDone and Flush. Status 2 means success, while negative values tell
// apart an effect still queued, a wait with nothing complete and a refused call.
constexpr uint32_t kEffectRegister = 0x3030;
constexpr int32_t kGroup = 61;

// Leaves mTrack initialised but not prepared, because blocks and the transfer mode are set before
// Prepare. A test then either hands the track to mSequencer or calls PrepareDirect.
class VLK4EffectTrackTest : public VLK4SequencerFixture
{
protected:
    void SetUp() override
    {
        VLK4SequencerFixture::SetUp();
        ASSERT_EQ(2, mTrack.Initialize(&mDevice));
    }

    void TearDown() override
    {
        // The sequencer was given the track's address, so it lets go first; the track in turn goes
        // before the base fixture tears down the device it was initialised with.
        mSequencer.Release();
        mTrack.Release();
        VLK4SequencerFixture::TearDown();
    }

    // The track with the block (unless left out) and the slots, prepared and called by the test alone.
    void PrepareDirect(unsigned slots, bool withBlock = true)
    {
        if (withBlock)
        {
            ASSERT_EQ(2, mTrack.AddWidget(&mBlock));
        }
        // The test block needs one task per slot, which is why a single _VLK4RegSequenceTask for
        // each slot is enough below.
        ASSERT_EQ(withBlock ? 1u : 0u, mTrack.NumTasksRequired());
        ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, slots, 30, 1, nullptr));
        // Sized once, before the addresses are handed out: TransferEffect takes no task argument
        // and writes through the pointers given to TaskInit, so resizing mTasks later would leave
        // the track with stale pointers.
        mTasks.assign(slots, _VLK4RegSequenceTask{});
        for (unsigned slot = 0; slot < slots; slot++)
        {
            ASSERT_EQ(2, mTrack.TaskInit(slot, &mTasks[slot]));
        }
    }

    // Plays the driver for one slot: SlotValid reports it queued, then SlotDone reports it
    // finished with the given state, after which the slot can take another effect.
    void Run(unsigned slot, uint32_t state = cVLK4SlotRunning)
    {
        VLK4SequencerData data = VLK4SlotData(slot, state);
        ASSERT_EQ(2, mTrack.SlotValid(&data));
        ASSERT_EQ(2, mTrack.SlotDone(&data));
    }

    EKVStatus StatusOf(unsigned effect)
    {
        EKVStatus status = 0;
        // An EXPECT, since a fatal gtest assertion can't be used in a function that returns a
        // value. The initial 0 matches none of the statuses the tests look for.
        EXPECT_EQ(2, mTrack.GetEffectStatus(effect, status)) << "effect " << effect;
        return status;
    }

    std::unique_ptr<VLK4RegisterRecorder> mRecorder;
    VLK4TestEffectBlock mBlock{kEffectRegister};
    VLK4EffectTrack mTrack;
    std::vector<_VLK4RegSequenceTask> mTasks;
};

TEST_F(VLK4EffectTrackTest, EachEffectTakesHoldOnTheTickOfItsSlotAndNotBefore)
{
    mRecorder = std::make_unique<VLK4RegisterRecorder>(Board(), kEffectRegister, 1);
    ASSERT_EQ(2, mTrack.AddWidget(&mBlock));
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.AddTrack(&mTrack));
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();

    unsigned first = 99;
    unsigned second = 99;
    // The setting changes between the two transfers, so finding 0x111 and then 0x222 in the
    // register proves that TransferEffect takes the setting at the call and not when the slot
    // runs.
    mBlock.setting = 0x111;
    ASSERT_EQ(2, mTrack.TransferEffect(&first));
    mBlock.setting = 0x222;
    ASSERT_EQ(2, mTrack.TransferEffect(&second));
    EXPECT_EQ(0u, first);
    EXPECT_EQ(1u, second);
    VLK4EffectTrackStatus status{};
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_EQ(2u, status.pendingEffects);
    EXPECT_EQ(1u, status.lastEffectNumber);

    // The two effects were queued after the previous wait, so another pass is awaited before the
    // clock starts to count.
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 0; tick < 6; tick++)
    {
        Tick();
    }
    const std::vector<VLK4RegisterRecorder::Write> writes = mRecorder->Writes();
    // Fatal, because the next lines index the first two writes.
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(0x111u, writes[0].value);
    EXPECT_EQ(0x222u, writes[1].value);
    // Compares the two ticks with each other rather than with a fixed tick, so the check doesn't
    // depend on how deep the pipeline is.
    EXPECT_EQ(writes[0].tick + 1, writes[1].tick);
    EXPECT_EQ(2, StatusOf(0));
}

TEST_F(VLK4EffectTrackTest, EveryFreeSlotTakesOneEffectUntilTheSequencerHasRunOne)
{
    VLK4TrackLogWatch log(kGroup);
    PrepareDirect(3);
    for (unsigned expected = 0; expected < 3; expected++)
    {
        unsigned number = 99;
        ASSERT_EQ(2, mTrack.TransferEffect(&number));
        EXPECT_EQ(expected, number);
        EXPECT_EQ(1u, mTrack.TaskValid(expected));
        EXPECT_EQ(kEffectRegister, mTasks[expected].registerNumber);
    }
    // Three slots hold effects 0 to 2 and none has run, so a fourth transfer is refused and logged
    // instead of overwriting a queued slot.
    EXPECT_EQ(-2, mTrack.TransferEffect(nullptr));
    EXPECT_EQ(1, log.Count("VLK4EffectTrack::TransferEffect() no effect ready for transfer", 3));
    // No slot has finished yet, which gives -3; once slot 0 has run, the same call succeeds.
    EXPECT_EQ(-3, mTrack.WaitForCompleteEffect(0));
    Run(0);
    EXPECT_EQ(2, mTrack.WaitForCompleteEffect(0));
    unsigned number = 99;
    ASSERT_EQ(2, mTrack.TransferEffect(&number));
    // Refused transfers use up no number: the next effect is 3, and 3 % 3 puts it in slot 0, the
    // one just run.
    EXPECT_EQ(3u, number);
}

TEST_F(VLK4EffectTrackTest, EffectStatusRanQueuedOrFailed)
{
    VLK4TrackLogWatch log(kGroup);
    PrepareDirect(4);
    for (int i = 0; i < 3; i++)
    {
        ASSERT_EQ(2, mTrack.TransferEffect(nullptr));
    }
    Run(0);
    // The top bit makes the state negative as a signed value, which marks the slot's run as
    // failed; effect 1 then reports -2.
    Run(1, 0x80000000u | cVLK4SlotRunning);
    // These are effects 3 and 4. Effect 3 fills the last unused slot, and 4 % 4 = 0 reuses slot 0,
    // pushing effect 0 out of its slot.
    ASSERT_EQ(2, mTrack.TransferEffect(nullptr));
    ASSERT_EQ(2, mTrack.TransferEffect(nullptr));
    // Effect 4 took slot 0 over; effect 0 is in the history.
    EXPECT_EQ(2, StatusOf(0));
    EXPECT_EQ(-2, StatusOf(1));
    // -1 stands for queued and not yet run, which holds for effect 2 in slot 2 and for effect 4 in
    // slot 0.
    EXPECT_EQ(-1, StatusOf(2));
    EXPECT_EQ(-1, StatusOf(4));
    EKVStatus status = 0;
    // 7 % 4 = 3, but slot 3 holds effect 3, so the number doesn't match and the request is
    // refused.
    EXPECT_EQ(-2, mTrack.GetEffectStatus(7, status));
    EXPECT_EQ(
        1, log.Count("VLK4EffectTrack::GetVideoBufferStatus() effect number does not match  request 7", 3));
}

TEST_F(VLK4EffectTrackTest, WithoutBlocksTheEffectFailsAndTheSlotIsHandedOverAnyway)
{
    VLK4TrackLogWatch log(kGroup);
    PrepareDirect(4, false);
    // The status in the log line is the same value in hexadecimal: fffffffa is -6.
    EXPECT_EQ(-6, mTrack.TransferEffect(nullptr));
    EXPECT_EQ(1, log.Count("VLK4EffectTrack::QueueVideoBuffer() effect transfer failed  status fffffffa", 3));
    // Slot 0 is handed over despite the failure, so a failed effect doesn't hold up the sequence;
    // slot 1 stays untouched.
    EXPECT_EQ(1u, mTrack.TaskValid(0));
    EXPECT_EQ(0u, mTrack.TaskValid(1));
}

TEST_F(VLK4EffectTrackTest, AFlushRealignsTheNextEffectNumberToTheNewTransferSlot)
{
    PrepareDirect(4);
    for (int i = 0; i < 4; i++)
    {
        ASSERT_EQ(2, mTrack.TransferEffect(nullptr));
    }
    // Frees slot 0 so that effect 4 can follow effects 0 to 3.
    Run(0);
    ASSERT_EQ(2, mTrack.TransferEffect(nullptr));
    // Next effect 5. The driver kept slot 2, discarded 3 and goes on at 0.
    VLK4SequencerData data = VLK4SlotData(0);
    data.flushSlot = 2;
    ASSERT_EQ(2, mTrack.Flush(&data));
    EXPECT_EQ(0u, mTrack.TaskValid(3));
    unsigned number = 0;
    ASSERT_EQ(2, mTrack.TransferEffect(&number));
    // The slot after the kept slot 2 is 3. The number moves up from 5 to the next multiple of
    // four, 8, and adds the slot: 8 + 3 = 11, and 11 % 4 is 3 again.
    EXPECT_EQ(11u, number);
    EXPECT_EQ(-1, StatusOf(11));
}

TEST_F(VLK4EffectTrackTest, ANewPrepareStartsTheEffectNumbersAtSlotZero)
{
    PrepareDirect(3);
    ASSERT_EQ(2, mTrack.TransferEffect(nullptr));
    // Prepares again without a release. One effect was taken, so the next number would be 1, which
    // belongs to slot 1, while a prepared track starts at slot 0.
    ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 3, 30, 1, nullptr));
    for (unsigned slot = 0; slot < 3; slot++)
    {
        ASSERT_EQ(2, mTrack.TaskInit(slot, &mTasks[slot]));
    }
    unsigned number = 0;
    ASSERT_EQ(2, mTrack.TransferEffect(&number));
    // 1 moves up to the next multiple of three, so number 3 lands in slot 0 and can't be confused
    // with the earlier effect 0.
    EXPECT_EQ(3u, number);
    EXPECT_EQ(-1, StatusOf(3));
    EXPECT_EQ(1u, mTrack.TaskValid(0));
}

TEST_F(VLK4EffectTrackTest, WithTransferModeOffEverySlotIsQueuedAndNoEffectIsTaken)
{
    // Has to come before Prepare; the last check of this test shows that a prepared track refuses
    // the change.
    ASSERT_EQ(2, mTrack.SetTransferMode(false));
    PrepareDirect(4);
    for (unsigned slot = 0; slot < 4; slot++)
    {
        EXPECT_EQ(1u, mTrack.TaskValid(slot));
    }
    // Slot 4 is past the four prepared ones and reads as not valid.
    EXPECT_EQ(0u, mTrack.TaskValid(4));
    EXPECT_EQ(-2, mTrack.TransferEffect(nullptr));
    EXPECT_EQ(-2, mTrack.WaitForCompleteEffect(0));
    EXPECT_EQ(static_cast<unsigned>(VLK4_SequencerTrackFlag_Write), mTrack.GetTrackFlags());
    EXPECT_EQ(-2, mTrack.SetTransferMode(true));
}

TEST_F(VLK4EffectTrackTest, TheTrackAsksForEveryStepButTheRead)
{
    EXPECT_EQ(VLK4_SequencerTrackType_Effect, mTrack.GetTrackType());
    EXPECT_EQ(static_cast<unsigned>(VLK4_SequencerTrackFlag_Write | VLK4_SequencerTrackFlag_Transfer),
              mTrack.GetTrackFlags());
    EXPECT_TRUE(mTrack.TaskInitRequired());
    EXPECT_TRUE(mTrack.TaskWriteRequired());
    EXPECT_FALSE(mTrack.TaskReadRequired());
    EXPECT_TRUE(mTrack.SeqStateRequired());
    EXPECT_TRUE(mTrack.SlotValidRequired());
    EXPECT_TRUE(mTrack.SlotDoneRequired());
    ASSERT_EQ(2, mTrack.AddWidget(&mBlock));
    ASSERT_EQ(2, mTrack.SetTrackAdvance(3));
    EXPECT_EQ(5u, mTrack.PipelineDepthRequired());
}

TEST_F(VLK4EffectTrackTest, InFreeRunTheTrackTakesNoEffect)
{
    ASSERT_EQ(2, mTrack.AddWidget(&mBlock));
    ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_FreeRun, 4, 30, 1, nullptr));
    // Prepare succeeds in free run, but the client calls are then refused, the status queries
    // included.
    EXPECT_EQ(-2, mTrack.TransferEffect(nullptr));
    EXPECT_EQ(-2, mTrack.WaitForCompleteEffect(0));
    EKVStatus status = 0;
    EXPECT_EQ(-2, mTrack.GetEffectStatus(0, status));
    VLK4EffectTrackStatus trackStatus{};
    EXPECT_EQ(-2, mTrack.GetTrackStatus(trackStatus));
}

} // namespace

namespace
{

// A block that takes part with a run of two tasks and notes the run it is given for each slot.
class VLK4RunWatchBlock : public VLK4EffectTrackWidget
{
public:
    // One entry for each InitializeSequenceTasks call, in slot order; a null entry means that the
    // slot came without tasks.
    std::vector<_VLK4RegSequenceTask*> runs;

    EKVStatus PrepareSequence(bool, unsigned) override { return EKV_STATUS_SUCCESS; }
    EKVStatus ReleaseSequence(bool, unsigned) override { return EKV_STATUS_SUCCESS; }
    EKVStatus GetSequenceNumTasks(unsigned& count) override
    {
        count = 2;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus InitializeSequenceTasks(unsigned, unsigned, _VLK4RegSequenceTask* tasks) override
    {
        runs.push_back(tasks);
        return EKV_STATUS_SUCCESS;
    }
};

} // namespace

// A slot given without tasks gives every block no run, the second block as well as the first.
TEST(VLK4EffectTrackRunTest, ASlotWithoutTasksGivesEveryBlockNoRun)
{
    VLK4EffectTrack track;
    VLK4RunWatchBlock first;
    VLK4RunWatchBlock second;
    ASSERT_EQ(2, track.Initialize(nullptr));
    ASSERT_EQ(2, track.AddWidget(&first));
    ASSERT_EQ(2, track.AddWidget(&second));
    // Two blocks of two tasks each, so the second block's run starts at index 2 of a slot's tasks.
    ASSERT_EQ(4u, track.NumTasksRequired());
    ASSERT_EQ(2, track.Prepare(VLK4_SequencerMode_ValidWait, 2, 30, 1, nullptr));
    _VLK4RegSequenceTask tasks[4] = {};

    ASSERT_EQ(2, track.TaskInit(0, tasks));
    // A null run must stay null for the second block too: adding its offset of two tasks would
    // give it a pointer that isn't null and leads nowhere.
    ASSERT_EQ(2, track.TaskInit(1, nullptr));

    EXPECT_EQ((std::vector<_VLK4RegSequenceTask*>{&tasks[0], nullptr}), first.runs);
    EXPECT_EQ((std::vector<_VLK4RegSequenceTask*>{&tasks[2], nullptr}), second.runs);
    EXPECT_EQ(2, track.Release());
}
