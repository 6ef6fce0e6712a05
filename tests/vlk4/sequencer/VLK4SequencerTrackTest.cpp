// The records, states and defaults that the sequencer and its tracks share, and the interfaces through
// which blocks serve the tracks.

#include "vlk4/sequencer/VLK4SequencerTrack.h"

#include "vlk4/sequencer/VLK4AudioTrackWidget.h"
#include "vlk4/sequencer/VLK4EffectTrackWidget.h"
#include "vlk4/sequencer/VLK4FrameTrackWidget.h"
#include "vlk4/sequencer/VLK4RegisterTrackData.h"
#include "vlk4/sequencer/VLK4RegisterTrackWidget.h"
#include "vlk4/sequencer/VLK4Sequencer.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"
#include "vlk4/sequencer/VLK4VideoTrackWidget.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <type_traits>

namespace
{

// The record handed to the tracks is laid out as the tracks and the shared registry expect it.
static_assert(sizeof(VLK4SequencerData) == 96);
// These offsets pin the byte layout and not just the names: moving, widening or inserting a field
// stops the build here, before any test runs. The time stamps from time to stopTime sit eight
// bytes apart, starting at 8.
static_assert(offsetof(VLK4SequencerData, state) == 0);
static_assert(offsetof(VLK4SequencerData, time) == 8);
static_assert(offsetof(VLK4SequencerData, interruptTime) == 16);
static_assert(offsetof(VLK4SequencerData, deviceTime) == 24);
static_assert(offsetof(VLK4SequencerData, systemTime) == 32);
static_assert(offsetof(VLK4SequencerData, startTime) == 40);
static_assert(offsetof(VLK4SequencerData, stopTime) == 48);
// From here the fields lie four bytes apart. There are ten of them, and the last starts at 92, so
// 92 + 4 = 96 matches the size asserted above and leaves no padding at the end.
static_assert(offsetof(VLK4SequencerData, slot) == 56);
static_assert(offsetof(VLK4SequencerData, flushSlot) == 60);
static_assert(offsetof(VLK4SequencerData, validCount) == 64);
static_assert(offsetof(VLK4SequencerData, slotCount) == 68);
static_assert(offsetof(VLK4SequencerData, validSlots) == 72);
static_assert(offsetof(VLK4SequencerData, startCount) == 76);
static_assert(offsetof(VLK4SequencerData, fillCount) == 80);
static_assert(offsetof(VLK4SequencerData, runCount) == 84);
static_assert(offsetof(VLK4SequencerData, dropCount) == 88);
static_assert(offsetof(VLK4SequencerData, flushCount) == 92);
// Three four-byte values fill this record. The base track test below relies on their order when it
// fills it with {1, 2, 3}.
static_assert(sizeof(VLK4SequencerTrackData) == 12);
// The video and audio blocks answer every call themselves; the others may leave what they do not use.
static_assert(std::is_abstract_v<VLK4VideoTrackWidget>);
static_assert(std::is_abstract_v<VLK4AudioTrackWidget>);
// The refusal test further down creates these three directly, which one pure virtual member left
// unanswered would make impossible.
static_assert(!std::is_abstract_v<VLK4FrameTrackWidget>);
static_assert(!std::is_abstract_v<VLK4EffectTrackWidget>);
static_assert(!std::is_abstract_v<VLK4RegisterTrackWidget>);

// The mapping is a static call, so it is tested without a sequencer or a board. A driver state
// counts only when the whole value equals one known bit: 0x03 holds both the Open and the Start
// bit and gives Unknown, and 0x48 does the same with Drop and Run.
TEST(VLK4SequencerStateTest, DriverStatesMapToHostStatesAndEverythingElseIsUnknown)
{
    const struct
    {
        unsigned driverState;
        VLK4SequencerState hostState;
    } rows[] = {
        {0x01, VLK4_SequencerState_Open},          {0x02, VLK4_SequencerState_Start},
        {0x04, VLK4_SequencerState_Fill},          {0x08, VLK4_SequencerState_Run},
        {0x10, VLK4_SequencerState_Flush},         {0x20, VLK4_SequencerState_Stop},
        {0x40, VLK4_SequencerState_Drop},          {0x00, VLK4_SequencerState_Unknown},
        {0x03, VLK4_SequencerState_Unknown},       {0x48, VLK4_SequencerState_Unknown},
        {0x80, VLK4_SequencerState_Unknown},       {0x80000000, VLK4_SequencerState_Unknown},
        {0xFFFFFFFF, VLK4_SequencerState_Unknown},
    };
    for (const auto& row : rows)
    {
        // The failure message prints the driver state in hex, where the bits that were set are
        // easy to see.
        EXPECT_EQ(row.hostState, VLK4Sequencer::GetSequenceState(row.driverState))
            << std::hex << row.driverState;
    }
    // The numbers are those of the shared records.
    EXPECT_EQ(2u, VLK4_SequencerState_Open);
    // Closed and Error come from no driver value in the table. The host numbers do not follow the
    // order of the driver bits either: Stop is bit 0x20 and number 5, while Drop is bit 0x40 and
    // number 9.
    EXPECT_EQ(3u, VLK4_SequencerState_Closed);
    EXPECT_EQ(5u, VLK4_SequencerState_Stop);
    EXPECT_EQ(9u, VLK4_SequencerState_Drop);
    EXPECT_EQ(10u, VLK4_SequencerState_Error);
}

// The defaults are read first, then every call is made on the same track, and the setters come
// last so that they cannot disturb the defaults.
TEST(VLK4SequencerTrackTest, TheBaseTrackNeedsNothingAndLetsEverySlotPassForTwoPeriods)
{
    VLK4SequencerTrack track;
    EXPECT_TRUE(track.GetActive());
    EXPECT_EQ(VLK4_SequencerTrackType_Unknown, track.GetTrackType());
    // The ID reads as all bits set until SetTrackID replaces it.
    EXPECT_EQ(0xFFFFFFFFu, track.GetTrackID());
    EXPECT_EQ(0u, track.GetTrackAdvance());
    EXPECT_EQ(0u, track.GetTrackFlags());
    EXPECT_EQ(0u, track.NumTasksRequired());
    EXPECT_EQ(0u, track.PipelineDepthRequired());
    EXPECT_FALSE(track.TaskInitRequired());
    EXPECT_FALSE(track.TaskWriteRequired());
    EXPECT_FALSE(track.TaskReadRequired());
    EXPECT_FALSE(track.SeqStateRequired());
    EXPECT_FALSE(track.SlotValidRequired());
    EXPECT_FALSE(track.SlotDoneRequired());
    // The answer is a count of periods and not a yes or no. A low and a high slot number are tried
    // to show that it does not depend on the slot.
    EXPECT_EQ(2u, track.TaskValid(0));
    EXPECT_EQ(2u, track.TaskValid(255));

    // Each field gets a different value, so a call that overwrites one of those checked afterwards
    // shows up.
    _VLK4RegSequenceTask task = {1, 2, 3, 4, 5, 6, 7, 8};
    VLK4SequencerData data{};
    data.slot = 9;
    VLK4SequencerTrackData trackData = {1, 2, 3};
    // The lambdas capture by reference, so whatever a call changes in the task or the records is
    // visible to the checks after the loop. Prepare is given a null last argument, which the base
    // track must therefore not dereference.
    const std::function<EKVStatus()> calls[] = {
        [&] { return track.Prepare(VLK4_SequencerMode_ValidWait, 8, 1, 1, nullptr); },
        [&] { return track.Release(); },
        [&] { return track.Start(1); },
        [&] { return track.Stop(1); },
        [&] { return track.Step(); },
        [&] { return track.Flush(&data); },
        [&] { return track.TaskInit(0, &task); },
        [&] { return track.TaskWrite(0, &task); },
        [&] { return track.TaskRead(0, &task); },
        [&] { return track.SequenceState(&data, &trackData); },
        [&] { return track.SlotValid(&data); },
        [&] { return track.SlotDone(&data); },
    };
    for (const auto& call : calls)
    {
        EXPECT_EQ(2, call());
    }
    // Nothing was touched.
    EXPECT_EQ(8u, task.readBack);
    EXPECT_EQ(6u, task.value);
    EXPECT_EQ(9u, data.slot);
    // completeSlot is the second of the three values, so 2 is what it started with.
    EXPECT_EQ(2u, trackData.completeSlot);

    track.SetActive(false);
    track.SetTrackID(0x1234);
    EXPECT_FALSE(track.GetActive());
    EXPECT_EQ(0x1234u, track.GetTrackID());
}

// The default answers fall into two groups. Preparing, releasing and the queries for depth and
// task count return -2, while the calls that work on a slot's tasks or frame buffer return 2.
TEST(VLK4SequencerTrackTest, TheFrameEffectAndRegisterInterfacesRefuseToTakePartAndTouchNothing)
{
    VLK4FrameTrackWidget frame;
    VLK4EffectTrackWidget effect;
    VLK4RegisterTrackWidget reg;
    // These four stand in for the output parameters. Their values differ, so both an assignment
    // and a swap would be noticed.
    unsigned a = 11;
    unsigned b = 12;
    unsigned c = 13;
    unsigned d = 14;
    _VLK4RegSequenceTask task = {1, 2, 3, 4, 5, 6, 7, 8};
    VLK4RegisterTrackData data;
    // A new data set starts at zero, so a nonzero number is needed to notice a default body that
    // clears it.
    data.mSyncNumber = 7;
    const struct
    {
        const char* what;
        std::function<EKVStatus()> call;
        EKVStatus result;
    } rows[] = {
        {"frame prepare", [&] { return frame.PrepareSequence(true, true, 8); }, -2},
        {"frame release", [&] { return frame.ReleaseSequence(false, true, 8); }, -2},
        {"frame depth", [&] { return frame.GetSequencePipelineDepth(1, a); }, -2},
        {"frame tasks", [&] { return frame.GetSequenceNumTasks(a); }, -2},
        {"frame init", [&] { return frame.InitializeSequenceTasks(0, 1, &task); }, 2},
        {"frame write", [&] { return frame.WriteSequenceTasks(0, 1, 2, 3, 4, 5, &task); }, 2},
        {"frame read", [&] { return frame.ReadSequenceTasks(0, 1, a, b, c, d, &task); }, 2},
        {"frame buffer", [&] { return frame.GetSequenceFrameBuffer(0, 0, a, b); }, 2},
        {"effect prepare", [&] { return effect.PrepareSequence(true, 8); }, -2},
        {"effect release", [&] { return effect.ReleaseSequence(true, 8); }, -2},
        {"effect depth", [&] { return effect.GetSequencePipelineDepth(1, a); }, -2},
        {"effect tasks", [&] { return effect.GetSequenceNumTasks(a); }, -2},
        {"effect init", [&] { return effect.InitializeSequenceTasks(0, 1, &task); }, 2},
        {"effect write", [&] { return effect.WriteSequenceTasks(0, 1, &task); }, 2},
        {"register prepare", [&] { return reg.PrepareSequence(true, false, 1, true); }, -2},
        {"register release", [&] { return reg.ReleaseSequence(true, false, 1, true); }, -2},
        {"register depth", [&] { return reg.GetSequencePipelineDepth(true, true, 8, 1, a); }, -2},
        {"register tasks", [&] { return reg.GetSequenceNumTasks(true, true, 8, a); }, -2},
        {"register init", [&] { return reg.InitializeSequenceTasks(true, true, 8, 0, 1, &task); }, 2},
        {"register write", [&] { return reg.WriteSequenceTasks(true, true, 8, 0, 1, &task, &data); }, 2},
        {"register read", [&] { return reg.ReadSequenceTasks(true, true, 8, 0, 1, &task, &data); }, 2},
    };
    // All rows share the same outputs, task and data set, so one round of checks after the loop
    // covers every call.
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.result, row.call()) << row.what;
    }
    EXPECT_EQ(11u, a);
    EXPECT_EQ(12u, b);
    EXPECT_EQ(13u, c);
    EXPECT_EQ(14u, d);
    EXPECT_EQ(5u, task.registerNumber);
    EXPECT_EQ(8u, task.readBack);
    EXPECT_EQ(7u, data.mSyncNumber);
}

TEST(VLK4SequencerTrackTest, RegisterAndTimeCodeDataSetsStartEmptyAndClearWhole)
{
    // Only the address of this local is used. Clear may forget the pointer but must not free it.
    int payload = 0;
    VLK4RegisterTrackData plain;
    EXPECT_EQ(0u, plain.mSyncNumber);
    EXPECT_EQ(nullptr, plain.mpData);
    plain.mSyncNumber = 9;
    plain.mpData = &payload;
    plain.Clear();
    EXPECT_EQ(0u, plain.mSyncNumber);
    EXPECT_EQ(nullptr, plain.mpData);

    VLK4TimeCodeWriteTrackData write;
    EXPECT_EQ(0u, write.mTimeCodeLow);
    EXPECT_EQ(0u, write.mTimeCodeHigh);
    // Inherited and own fields are both set, because a Clear that reset only the time code would
    // leave the 3 and the pointer behind.
    write.mSyncNumber = 3;
    write.mpData = &payload;
    write.mTimeCodeLow = 0x01020304;
    write.mTimeCodeHigh = 0x05060708;
    write.Clear();
    EXPECT_EQ(0u, write.mSyncNumber);
    EXPECT_EQ(nullptr, write.mpData);
    EXPECT_EQ(0u, write.mTimeCodeLow);
    EXPECT_EQ(0u, write.mTimeCodeHigh);

    VLK4TimeCodeReadTrackData read;
    EXPECT_FALSE(read.mTimeCodeValid);
    read.mSyncNumber = 4;
    read.mTimeCodeValid = true;
    read.mTimeCodeLow = 1;
    read.mTimeCodeHigh = 2;
    read.Clear();
    EXPECT_EQ(0u, read.mSyncNumber);
    // The flag has to fall together with the numbers, or an emptied set would present zero as a
    // valid time code.
    EXPECT_FALSE(read.mTimeCodeValid);
    EXPECT_EQ(0u, read.mTimeCodeLow);
    EXPECT_EQ(0u, read.mTimeCodeHigh);

    // A block tells the data sets apart at run time.
    VLK4RegisterTrackData* asBase = &read;
    // The register interface takes its data set as a base pointer, so the cast is how the kind is
    // found. A pointer cast to the wrong kind gives null and does not throw, which makes it usable
    // as a plain test.
    EXPECT_NE(nullptr, dynamic_cast<VLK4TimeCodeReadTrackData*>(asBase));
    EXPECT_EQ(nullptr, dynamic_cast<VLK4TimeCodeWriteTrackData*>(asBase));
}

} // namespace
