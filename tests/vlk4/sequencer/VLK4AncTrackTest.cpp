// The ancillary-data tracks: the two fields of a frame's ancillary data moved between host buffers of their
// own and one buffer per slot in the card memory of a simulated Pemto, in whole 4-byte words; the inserter
// end to end with the sequencer on the board's manual clock, the rest call by call.

#include "vlk4/sequencer/VLK4AncExtractorTrack.h"
#include "vlk4/sequencer/VLK4AncInserterTrack.h"

#include "platform/iokit/kernel/KernelClock.h"
#include "tests/vlk4/sequencer/VLK4FrameTrackTestBlocks.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/sequencer/VLK4SlotData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// First of four consecutive registers, one for each of the four tasks the inserter's slot needs.
constexpr uint32_t kInserterRegister = 0x3020;
constexpr uint32_t kBase = 0x01000000;
// Room for both fields of one slot, counted in rounded sizes: a field of 5001 bytes takes 5004 and
// no longer fits.
constexpr uint32_t kBufferSize = 4096;

// Because 13 is odd, the pattern repeats only after 256 bytes, so a copy shifted by a few bytes
// shows up. Offsets 0, 1000 and 1003 give 5, 205 and 244, none of which is the 0xEE that marks
// untouched host memory.
uint8_t CardByte(uint32_t offset)
{
    return static_cast<uint8_t>(offset * 13 + 5);
}

// Both tracks are initialized on the same simulated device for each test. One test adds the
// inserter to the sequencer; the others stand in for it and make the slot calls themselves. Status
// 2 is the success these tests expect, and a negative status is a refusal.
class VLK4AncTrackTest : public VLK4SequencerFixture
{
protected:
    void SetUp() override
    {
        VLK4SequencerFixture::SetUp();
        ASSERT_EQ(2, mExtractor.Initialize(&mDevice));
        ASSERT_EQ(2, mInserter.Initialize(&mDevice));
    }

    void TearDown() override
    {
        // The sequencer goes first, since it may still have the inserter as a track; the base
        // fixture, whose device both tracks use, goes last.
        mSequencer.Release();
        mExtractor.Release();
        mInserter.Release();
        VLK4SequencerFixture::TearDown();
    }

    // The extractor with four slots; slot 0 has run with the layout given and is the host's. The slot's
    // buffer holds CardByte of each offset.
    void ExtractedSlot(VLK4TestSlotBlock::Layout layout)
    {
        HoldClock();
        std::vector<uint8_t> bytes(kBufferSize);
        for (uint32_t i = 0; i < kBufferSize; i++)
        {
            bytes[i] = CardByte(i);
        }
        ASSERT_TRUE(Board().CardMemory().Write(kBase, bytes.data(), kBufferSize));
        // The order is offset 1, offset 2, size 1, size 2. It has to be set before TaskRead, which
        // is where the track picks the layout up.
        mExtractorBlock.readBack[0] = layout;
        ASSERT_EQ(2, mExtractor.AddWidget(&mExtractorBlock));
        ASSERT_EQ(1u, mExtractor.NumTasksRequired());
        ASSERT_EQ(2, mExtractor.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
        _VLK4RegSequenceTask task{};
        VLK4SequencerData data = VLK4SlotData(0);
        // The order a sequencer would use: the slot is queued, its task is read back, and the slot
        // is finished. Only then can the host transfer from it.
        ASSERT_EQ(2, mExtractor.SlotValid(&data));
        ASSERT_EQ(2, mExtractor.TaskRead(0, &task));
        ASSERT_EQ(2, mExtractor.SlotDone(&data));
    }

    // No slot is run here, unlike for the extractor: an inserter's slots start out free for the
    // host to fill, so a test can transfer straight away.
    void PrepareInserter()
    {
        HoldClock();
        ASSERT_EQ(2, mInserter.AddWidget(&mInserterBlock));
        ASSERT_EQ(4u, mInserter.NumTasksRequired());
        ASSERT_EQ(2, mInserter.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
    }

    std::vector<uint8_t> Card(uint32_t address, uint32_t size)
    {
        std::vector<uint8_t> bytes(size);
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns a vector.
        EXPECT_TRUE(Board().CardMemory().Read(address, bytes.data(), size));
        return bytes;
    }

    std::unique_ptr<VLK4RegisterRecorder> mRecorder;
    // The blocks are declared before the tracks that are given their addresses, so they are
    // destroyed after them.
    VLK4TestSlotBlock mExtractorBlock{kBase, kBufferSize, true, false};
    VLK4TestInserterBlock mInserterBlock{kInserterRegister, kBase, kBufferSize};
    VLK4AncExtractorTrack mExtractor;
    VLK4AncInserterTrack mInserter;
};

TEST_F(VLK4AncTrackTest, InsertedFieldsArePackedAndTheirLayoutReachesTheBlocksTasksOnTheSlotsTick)
{
    mRecorder = std::make_unique<VLK4RegisterRecorder>(Board(), kInserterRegister, 4);
    ASSERT_EQ(2, mInserter.AddWidget(&mInserterBlock));
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.AddTrack(&mInserter));
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    ASSERT_TRUE(Board().CardMemory().Fill(kBase, 0x77, 32));

    // Ten bytes of data and two of padding. Whole words are moved, so 0xF1 and 0xF2 must reach the
    // card too, although the data size leaves them out.
    std::vector<uint8_t> field1 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xF1, 0xF2};
    std::vector<uint8_t> field2 = {21, 22, 23, 24, 25, 26, 0xF3, 0xF4};
    VLK4AncTrackBuffer buffer;
    buffer.field1HostBuffer = field1.data();
    buffer.field1HostBufferSize = 12;
    buffer.field1DataSize = 10;
    buffer.field2HostBuffer = field2.data();
    buffer.field2HostBufferSize = 8;
    buffer.field2DataSize = 6;
    KernelClockHold();
    const EKVStatus result = mInserter.TransferTrackBuffer(&buffer);
    KernelClockRelease();
    ASSERT_EQ(2, result);
    EXPECT_EQ(0u, buffer.bufferNumber);
    EXPECT_EQ(kBase, buffer.field1DeviceAddress);
    // Field 2 follows the rounded size of field 1: 10 bytes become 12, so it starts at offset 12
    // and, with 6 rounded to 8, ends at 20.
    EXPECT_EQ(kBase + 12, buffer.field2DeviceAddress);
    const std::vector<uint8_t> card = Card(kBase, 24);
    EXPECT_EQ(std::vector<uint8_t>(field1.begin(), field1.end()),
              std::vector<uint8_t>(card.begin(), card.begin() + 12));
    EXPECT_EQ(std::vector<uint8_t>(field2.begin(), field2.end()),
              std::vector<uint8_t>(card.begin() + 12, card.begin() + 20));
    // The first byte after both fields keeps the fill, so nothing was written past the rounded
    // end.
    EXPECT_EQ(0x77, card[20]);

    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 0; tick < 3; tick++)
    {
        Tick();
    }
    const std::vector<VLK4RegisterRecorder::Write> writes = mRecorder->Writes();
    // The driver holds the last slot it was given, so its tasks may run again on later ticks.
    ASSERT_GE(writes.size(), 4u);
    // Offset 1, size 1, offset 2, size 2. The sizes are the exact 10 and 6, while offset 2
    // reflects the rounding.
    const uint32_t expected[4] = {0, 10, 12, 6};
    for (unsigned i = 0; i < 4; i++)
    {
        EXPECT_EQ(kInserterRegister + i, writes[i].reg);
        EXPECT_EQ(expected[i], writes[i].value) << "register " << i;
        // All four values must land on one tick, or the block would run a frame with a mix of two
        // layouts.
        EXPECT_EQ(writes[0].tick, writes[i].tick);
    }
}

TEST_F(VLK4AncTrackTest, ExtractorMovesEachFieldInWholeWordsAndReportsItsSize)
{
    ExtractedSlot({0, 2048, 1001, 0});
    unsigned address1 = 0, size1 = 0, address2 = 0, size2 = 0;
    ASSERT_EQ(2, mExtractor.NextTrackBufferDeviceAddress(address1, size1, address2, size2));
    EXPECT_EQ(kBase, address1);
    EXPECT_EQ(1001u, size1);
    EXPECT_EQ(kBase + 2048, address2);
    EXPECT_EQ(0u, size2);

    // Four bytes longer than the size declared below, so that a write past the declared end is
    // caught.
    std::vector<uint8_t> field1(1008, 0xEE);
    std::vector<uint8_t> field2(1008, 0xEE);
    VLK4AncTrackBuffer buffer;
    buffer.field1HostBuffer = field1.data();
    buffer.field1HostBufferSize = 1004;
    buffer.field2HostBuffer = field2.data();
    buffer.field2HostBufferSize = 1004;
    // A stale value that the transfer must clear, since field 2 turns out to be empty.
    buffer.field2DeviceAddress = 0x1234;
    ASSERT_EQ(2, mExtractor.TransferTrackBuffer(&buffer));
    EXPECT_EQ(1001u, buffer.field1DataSize);
    EXPECT_EQ(kBase, buffer.field1DeviceAddress);
    EXPECT_EQ(0u, buffer.field2DataSize);
    EXPECT_EQ(0u, buffer.field2DeviceAddress);
    EXPECT_EQ(0u, buffer.bufferNumber);
    // Byte 1000 is the last one of data; 1003 is the last of the rounded 1004 and is moved as
    // well, though the reported size stays 1001.
    for (uint32_t i : {0u, 1000u, 1003u})
    {
        EXPECT_EQ(CardByte(i), field1[i]) << "byte " << i;
    }
    EXPECT_EQ(0xEE, field1[1004]);
    EXPECT_EQ(0xEE, field2[0]);
    // A successful transfer hands the slot back to the sequencer.
    EXPECT_EQ(1u, mExtractor.TaskValid(0));
}

TEST_F(VLK4AncTrackTest, ExtractorRefusals)
{
    struct Case
    {
        const char* name;
        VLK4TestSlotBlock::Layout layout;
        uint32_t field1HostSize;
    };
    // In the first case 1001 rounds to 1004, more than the host's 1000. In the second, 4000 + 200
    // runs past 4096. In the third, adding the offset to kBase in 32 bits would wrap to
    // 0x00FFFF00, below the buffer, so the offset itself has to be checked. The last two have
    // ample host room, which leaves the card side as the only ground for refusal.
    const Case cases[] = {
        {"field 1 rounded beyond its host buffer", {0, 2048, 1001, 0}, 1000},
        {"field 1 read back beyond the slot's buffer", {4000, 0, 200, 0}, 4096},
        {"field 1 starting beyond the slot's buffer", {0xFFFFFF00u, 0, 16, 0}, 4096},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly initialized track, so no slot state carries over from
        // the one before.
        mExtractor.Release();
        ASSERT_EQ(2, mExtractor.Initialize(&mDevice));
        ExtractedSlot(c.layout);
        std::vector<uint8_t> field1(4100, 0xEE);
        VLK4AncTrackBuffer buffer;
        buffer.field1HostBuffer = field1.data();
        buffer.field1HostBufferSize = c.field1HostSize;
        EXPECT_EQ(-2, mExtractor.TransferTrackBuffer(&buffer));
        // A refused transfer leaves the slot with the host and copies nothing.
        EXPECT_EQ(0u, mExtractor.TaskValid(0));
        EXPECT_EQ(0xEE, field1[0]);
        // The slot is still there for a request that does not read the field.
        VLK4AncTrackBuffer none;
        EXPECT_EQ(2, mExtractor.TransferTrackBuffer(&none));
        EXPECT_EQ(1u, mExtractor.TaskValid(0));
    }
}

TEST_F(VLK4AncTrackTest, InserterLeavesOutAFieldThatDoesNotFitTheSlot)
{
    PrepareInserter();
    std::vector<uint8_t> field1(5004, 0x31);
    std::vector<uint8_t> field2 = {1, 2, 3, 4, 5, 6, 0, 0};
    VLK4AncTrackBuffer buffer;
    buffer.field1HostBuffer = field1.data();
    // Exactly 5001 rounded up, so the host buffer passes and the slot's 4096 bytes alone decide.
    buffer.field1HostBufferSize = 5004;
    buffer.field1DataSize = 5001;
    buffer.field2HostBuffer = field2.data();
    buffer.field2HostBufferSize = 8;
    buffer.field2DataSize = 6;
    ASSERT_EQ(2, mInserter.TransferTrackBuffer(&buffer));
    EXPECT_EQ(0u, buffer.field1DeviceAddress);
    // The field left out takes no room, so field 2 moves up to the start of the slot.
    EXPECT_EQ(kBase, buffer.field2DeviceAddress);
    EXPECT_EQ(field2, Card(kBase, 8));
    _VLK4RegSequenceTask tasks[4] = {};
    ASSERT_EQ(2, mInserter.TaskWrite(0, tasks));
    const auto written = mInserterBlock.Written();
    ASSERT_EQ(1u, written.size());
    // The block is told of an empty field 1 and not of the size asked for, so it will not play
    // stale card memory.
    EXPECT_EQ(0u, written[0].second.offset1);
    EXPECT_EQ(0u, written[0].second.size1);
    EXPECT_EQ(0u, written[0].second.offset2);
    EXPECT_EQ(6u, written[0].second.size2);
}

// Ten bytes need 12 in the host buffer, as whole words are read from it. This fails the whole
// call, whereas a field too large for the slot is merely left out.
TEST_F(VLK4AncTrackTest, InserterRefusesAHostBufferShorterThanItsRoundedSize)
{
    PrepareInserter();
    std::vector<uint8_t> field1(10, 0x31);
    VLK4AncTrackBuffer buffer;
    buffer.field1HostBuffer = field1.data();
    buffer.field1HostBufferSize = 10;
    buffer.field1DataSize = 10;
    EXPECT_EQ(-2, mInserter.TransferTrackBuffer(&buffer));
    EXPECT_EQ(0u, mInserter.TaskValid(0));
    unsigned size1 = 0, size2 = 0;
    ASSERT_EQ(2, mInserter.NextTrackBufferDataSize(size1, size2));
    // The slot was not used up: the next transfer still has the full buffer for field 1.
    EXPECT_EQ(kBufferSize, size1);
}

TEST_F(VLK4AncTrackTest, EachAncillaryKindHasItsTypeDirectionAndTaskSteps)
{
    struct Case
    {
        const char* name;
        // A reference to the base class, so the checks go through the interface the two tracks
        // share.
        VLK4FrameTrack& track;
        VLK4SequencerTrackType type;
        unsigned flags;
        bool init, write, read;
    };
    const Case cases[] = {
        {"extractor", mExtractor, VLK4_SequencerTrackType_AncExtractor, 0x5, true, false, true},
        {"inserter", mInserter, VLK4_SequencerTrackType_AncInserter, 0x6, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type, c.track.GetTrackType());
        EXPECT_EQ(c.flags, c.track.GetTrackFlags());
        EXPECT_EQ(c.init, c.track.TaskInitRequired());
        EXPECT_EQ(c.write, c.track.TaskWriteRequired());
        EXPECT_EQ(c.read, c.track.TaskReadRequired());
        EXPECT_TRUE(c.track.SeqStateRequired());
        EXPECT_TRUE(c.track.SlotValidRequired());
        EXPECT_TRUE(c.track.SlotDoneRequired());
    }
}

} // namespace
