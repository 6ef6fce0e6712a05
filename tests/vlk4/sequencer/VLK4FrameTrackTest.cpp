// The frame track and its ProRes kinds: per-slot buffers of varying data in the card memory of a simulated
// Pemto, moved to and from host memory by DMA through the driver; end to end with the sequencer on the
// board's manual clock, and call by call where a case needs the slots in a given state.

#include "vlk4/sequencer/VLK4FrameTrack.h"

#include "tests/vlk4/sequencer/VLK4FrameTrackTestBlocks.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/sequencer/VLK4SlotData.h"
#include "tests/vlk4/sequencer/VLK4TrackLogWatch.h"
#include "tests/vlk4/sequencer/VLK4TrackTestBlocks.h"
#include "vlk4/sequencer/VLK4AncInserterTrack.h"
#include "vlk4/sequencer/VLK4FrameTrackBuffer.h"
#include "vlk4/sequencer/VLK4ProResDecoderTrack.h"
#include "vlk4/sequencer/VLK4ProResEncoderTrack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Checks how slot buffers travel between card and host: which bytes move, which number and address
// a request gets, and who holds a slot afterwards. In playback the host fills a slot and hands it
// to the sequencer; in capture the slot must be queued and finished before the host can read it.
// Buffer numbers follow the slots by remainder, so with four slots number 4 is slot 0 again. The
// encoder test runs three tracks under the sequencer, while the others call the tracks directly
// and stand in for the driver.
constexpr uint32_t kAddressRegister = 0x3010;
constexpr uint32_t kSizeRegister = 0x3011;
constexpr uint32_t kBase = 0x01000000;
constexpr uint32_t kOtherBase = 0x02000000;
constexpr uint32_t kBufferSize = 4096;
// Less than kBufferSize, so a transfer that moved the whole buffer instead of the produced bytes
// would show.
constexpr uint32_t kProduced = 1000;
constexpr int32_t kGroup = 63;

uint8_t CardByte(uint32_t address)
{
    // Multiplying by an odd number and keeping the low byte gives 256 different values in a row:
    // offsets 0, 1 and 2 of a buffer at kBase hold 3, 10 and 17. A copy shifted by a few bytes
    // therefore fails the comparison.
    return static_cast<uint8_t>(address * 7 + 3);
}

// What the encoder hardware does when a slot's address reaches its register: it fills the whole buffer
// and says it produced kProduced bytes.
class VLK4EncoderHardware
{
public:
    // The hook keeps a pointer to this object, so the object must outlast the register writes; the
    // fixture holds it for that reason instead of the test body.
    explicit VLK4EncoderHardware(SimPCIFunction& board) : mBoard(board)
    {
        board.Registers().SetWriteHook(kAddressRegister, 1,
                                       [this](uint32_t reg, uint32_t address)
                                       {
                                           // The hook stores the value itself, so that the
                                           // register still reads back the address written to it.
                                           mBoard.Registers().Poke(reg, address);
                                           std::vector<uint8_t> bytes(kBufferSize);
                                           for (uint32_t i = 0; i < kBufferSize; i++)
                                           {
                                               bytes[i] = CardByte(address + i);
                                           }
                                           // The data is in card memory before the size appears,
                                           // so whoever reads the size finds the bytes in place.
                                           mBoard.CardMemory().Write(address, bytes.data(), kBufferSize);
                                           mBoard.Registers().Poke(kSizeRegister, kProduced);
                                       });
    }

private:
    SimPCIFunction& mBoard;
};

class VLK4FrameTrackTest : public VLK4SequencerFixture
{
protected:
    void SetUp() override
    {
        VLK4SequencerFixture::SetUp();
        ASSERT_EQ(2, mTrack.Initialize(&mDevice));
        ASSERT_EQ(2, mEncoder.Initialize(&mDevice));
        ASSERT_EQ(2, mWriter.Initialize(&mDevice));
    }

    void TearDown() override
    {
        // The sequencer holds the addresses of the tracks added to it, so it is released before
        // them, and they before the base fixture's device.
        mSequencer.Release();
        mTrack.Release();
        mEncoder.Release();
        mWriter.Release();
        VLK4SequencerFixture::TearDown();
    }

    // The plain track with the block and four slots, prepared and called by the test alone.
    void PrepareDirect(bool capture)
    {
        HoldClock();
        // The direction is chosen before Prepare, since it decides who holds the slots at the
        // start: the host in playback, the sequencer in capture.
        ASSERT_EQ(2, mTrack.SetCaptureMode(capture));
        ASSERT_EQ(2, mTrack.AddWidget(&mBlock));
        // One task per slot lets the tests pass a single _VLK4RegSequenceTask to TaskRead and
        // TaskWrite.
        ASSERT_EQ(1u, mTrack.NumTasksRequired());
        ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
    }

    // Queued and harvested: the slot is the host's.
    void Run(unsigned slot)
    {
        // Both calls are needed, in this order: SlotValid marks the slot as queued and SlotDone as
        // harvested.
        VLK4SequencerData data = VLK4SlotData(slot);
        ASSERT_EQ(2, mTrack.SlotValid(&data));
        ASSERT_EQ(2, mTrack.SlotDone(&data));
    }

    std::vector<uint8_t> Card(uint32_t address, uint32_t size)
    {
        std::vector<uint8_t> bytes(size);
        EXPECT_TRUE(Board().CardMemory().Read(address, bytes.data(), size));
        return bytes;
    }

    // The board's side outlives the sequencer's release, and so do the blocks.
    std::unique_ptr<VLK4EncoderHardware> mHardware;
    std::unique_ptr<VLK4DmaHold> mDmaHold;
    VLK4TestSlotBlock mBlock{kBase, kBufferSize, true, true};
    VLK4TestEncoderBlock mEncoderBlock{kAddressRegister, kSizeRegister, kBase, kBufferSize};
    VLK4TestSlotBlock mBeside{kOtherBase, kBufferSize, true, true};
    VLK4TestSlotBlock mWriterBlock{kOtherBase, kBufferSize, false, true};
    VLK4FrameTrack mTrack;
    VLK4ProResEncoderTrack mEncoder;
    // Hides the member of the same name in the base fixture, so in this class mWriter is the
    // inserter track.
    VLK4AncInserterTrack mWriter;
};

TEST_F(VLK4FrameTrackTest, EncoderCaptureTakesTheReadBackSizeAndRenumbersASlotOnItsNextQueueing)
{
    mHardware = std::make_unique<VLK4EncoderHardware>(Board());
    VLK4TestEncoderBlock& block = mEncoderBlock;
    // A plain frame track beside it that asks for no task steps is given them all the same: the encoder
    // asks for the initial and read steps, an inserter track (which cycles on its own) for the write step.
    VLK4TestSlotBlock& beside = mBeside;
    // No tasks of its own, so the calls counted on this block later come from steps that the other
    // two tracks ask for.
    beside.tasks = 0;
    mWriterBlock.tasks = 0;
    ASSERT_EQ(2, mEncoder.AddWidget(&block));
    ASSERT_EQ(2, mTrack.AddWidget(&beside));
    // With transfers off, this track and the inserter track need no client to pass their slots on;
    // the encoder alone waits for the host.
    ASSERT_EQ(2, mTrack.SetTransferMode(false));
    ASSERT_EQ(2, mWriter.AddWidget(&mWriterBlock));
    ASSERT_EQ(2, mWriter.SetTransferMode(false));
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.AddTrack(&mEncoder));
    ASSERT_EQ(2, mSequencer.AddTrack(&mTrack));
    ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    // Once for each of the four slots of the queue.
    EXPECT_EQ(4u, block.Initialized());
    EXPECT_EQ(4u, beside.Initialized());

    ASSERT_EQ(2, mSequencer.Start());
    bool ready = false;
    // Polls after each tick and gives up after eight, so a slot that doesn't come back fails the
    // test instead of hanging it.
    for (int tick = 1; tick <= 8 && !ready; tick++)
    {
        Tick();
        ready = mEncoder.WaitForTrackBuffer(0) == 2;
    }
    ASSERT_TRUE(ready) << "slot 0 never came back to the host";
    // Slot 0 has already been harvested but still answers to number 0: a slot takes its next
    // number when it is queued again, not when it finishes.
    for (uint32_t number = 0; number < 4; number++)
    {
        VLK4FrameTrackBufferStatus status{};
        ASSERT_EQ(2, mEncoder.GetTrackBufferStatus(number, status)) << number;
        EXPECT_EQ(block.Address(number), status.deviceAddress);
    }
    unsigned size1 = 0;
    // Starts at 7 so that the 0 expected below must have been written by the call.
    unsigned size2 = 7;
    ASSERT_EQ(2, mEncoder.NextTrackBufferDataSize(size1, size2));
    EXPECT_EQ(kProduced, size1);
    EXPECT_EQ(0u, size2);
    EXPECT_GE(beside.Read(), 1u);
    EXPECT_FALSE(beside.Written().empty());

    std::vector<uint8_t> host(kBufferSize, 0xEE);
    VLK4FrameTrackBuffer buffer;
    buffer.hostBuffer = host.data();
    buffer.hostBufferSize = kBufferSize;
    // Zero asks for whatever the slot holds, which is the size read back from the encoder; the
    // call stores 1000 here.
    buffer.dataSize = 0;
    HoldClock();
    ASSERT_EQ(2, mEncoder.TransferTrackBuffer(&buffer));
    LetClockRun();
    EXPECT_EQ(0u, buffer.bufferNumber);
    EXPECT_EQ(kProduced, buffer.dataSize);
    EXPECT_EQ(block.Address(0), buffer.bufferStatus.deviceAddress);
    for (uint32_t i : {0u, 1u, 500u, kProduced - 1})
    {
        EXPECT_EQ(CardByte(block.Address(0) + i), host[i]) << "byte " << i;
    }
    // The filler past byte 999 must survive. With the slot at a multiple of 256, a full copy would
    // put 0x5B at offset 1000 and 0xFC at the last byte, and neither equals 0xEE.
    EXPECT_EQ(0xEE, host[kProduced]);
    EXPECT_EQ(0xEE, host[kBufferSize - 1]);

    // Slot 0 goes round again and holds number 4.
    bool renumbered = false;
    // The transfer gave slot 0 back to the sequencer. Its next number is 0 + 4, and both the
    // number and the address must match, which rules out another slot answering.
    for (int tick = 1; tick <= 8 && !renumbered; tick++)
    {
        Tick();
        VLK4FrameTrackBufferStatus status{};
        renumbered =
            mEncoder.GetTrackBufferStatus(4, status) == 2 && status.deviceAddress == block.Address(0);
    }
    EXPECT_TRUE(renumbered);
}

TEST_F(VLK4FrameTrackTest, TransferCases)
{
    struct Case
    {
        const char* name;
        bool capture;
        uint32_t dataSize;
        uint32_t hostSize;
        uint32_t moved; // bytes moved, and the request's dataSize after it
    };
    // The size is cut to the slot first and to the host buffer after that: a playback of 5000
    // bytes becomes 4096 and, with a host buffer of 3000, ends at 3000. In capture a size of 0
    // means the read-back 1000, but a size that is given wins over it, so 5000 moves 4096 bytes
    // although 1000 were read back.
    const Case cases[] = {
        {"playback within the buffer", false, 1000, kBufferSize, 1000},
        {"playback cut to the buffer", false, kBufferSize + 904, kBufferSize + 1000, kBufferSize},
        {"playback cut to the buffer, then to the host buffer", false, kBufferSize + 904, 3000, 3000},
        {"capture of the read-back size", true, 0, kBufferSize, 1000},
        {"capture cut to the buffer", true, kBufferSize + 904, kBufferSize + 1000, kBufferSize},
        {"capture cut to the host buffer", true, 2000, 1500, 1500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh start for each case, so the transfer always meets slot 0 and the block can be
        // added again.
        mTrack.Release();
        ASSERT_EQ(2, mTrack.Initialize(&mDevice));
        // The block outlives the release, and the playback check expects exactly one entry.
        mBlock.written.clear();
        // What slot 0's read step reports; the 1000 is the size that the capture case without a
        // size relies on.
        mBlock.readBack[0] = {0, 0, 1000, 0};
        PrepareDirect(c.capture);
        // Covers the following slot as well, so a playback that runs past 4096 bytes would change
        // a known byte.
        ASSERT_TRUE(Board().CardMemory().Fill(kBase, 0x11, 2 * kBufferSize));
        if (c.capture)
        {
            _VLK4RegSequenceTask task{};
            VLK4SequencerData data = VLK4SlotData(0);
            ASSERT_EQ(2, mTrack.SlotValid(&data));
            // The read step comes between queueing and harvest, so the size is known by the time
            // the slot becomes the host's.
            ASSERT_EQ(2, mTrack.TaskRead(0, &task));
            ASSERT_EQ(2, mTrack.SlotDone(&data));
        }
        // The eight spare bytes keep host[c.moved] inside the vector even when the host buffer is
        // filled completely, as in the last case.
        std::vector<uint8_t> host(c.hostSize + 8, 0x22);
        VLK4FrameTrackBuffer buffer;
        buffer.hostBuffer = host.data();
        buffer.hostBufferSize = c.hostSize;
        buffer.dataSize = c.dataSize;
        ASSERT_EQ(2, mTrack.TransferTrackBuffer(&buffer));
        EXPECT_EQ(c.moved, buffer.dataSize);
        if (c.capture)
        {
            // The last moved byte and the one after it pin the length exactly; a transfer one byte
            // short or long fails one of the two.
            EXPECT_EQ(0x11, host[c.moved - 1]);
            EXPECT_EQ(0x22, host[c.moved]);
        }
        else
        {
            const std::vector<uint8_t> card = Card(kBase, kBufferSize + 4);
            EXPECT_EQ(0x22, card[c.moved - 1]);
            EXPECT_EQ(0x11, card[c.moved]);
            // The block's per-frame tasks are told the bytes that reached the slot.
            _VLK4RegSequenceTask task{};
            ASSERT_EQ(2, mTrack.TaskWrite(0, &task));
            ASSERT_EQ(1u, mBlock.written.size());
            EXPECT_EQ(c.moved, mBlock.written[0].second.size1);
        }
    }
}

TEST_F(VLK4FrameTrackTest, RequestsThatMoveNothing)
{
    VLK4TrackLogWatch log(kGroup);
    PrepareDirect(false);
    EXPECT_EQ(0u, mTrack.TaskValid(0));
    // A null request hands slot 0 over as it stands, with no data moved, and still counts as a
    // finished transfer.
    EXPECT_EQ(2, mTrack.TransferTrackBuffer(static_cast<VLK4FrameTrackTransfer*>(nullptr)));
    EXPECT_EQ(1u, mTrack.TaskValid(0));
    VLK4FrameTrackBufferStatus status{};
    ASSERT_EQ(2, mTrack.GetTrackBufferStatus(0, status));
    EXPECT_TRUE(status.transferDone);

    VLK4FrameTrackTransfer plain;
    // A plain VLK4FrameTrackTransfer isn't a VLK4FrameTrackBuffer and so names no host memory; it
    // is refused without the log line that the next request produces.
    EXPECT_EQ(-2, mTrack.TransferTrackBuffer(&plain));
    VLK4FrameTrackBuffer noHost;
    noHost.dataSize = 10;
    EXPECT_EQ(-2, mTrack.TransferTrackBuffer(&noHost));
    EXPECT_EQ(1, log.Count("VLK4FrameTrack::TransferTrackBuffer() track buffer host address is NULL", 3));
    // Neither refusal used up slot 1, so the host can try again with a valid request.
    EXPECT_EQ(0u, mTrack.TaskValid(1));
}

TEST_F(VLK4FrameTrackTest, PrepareNeedsABlockThatNamesEverySlotsBuffer)
{
    HoldClock();
    // Without a block there is nobody to name the slots' addresses, and the track stays
    // unprepared.
    EXPECT_EQ(-2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
    VLK4FrameTrackStatus status{};
    EXPECT_EQ(-2, mTrack.GetTrackStatus(status));

    mBlock.failingSlot = 2;
    ASSERT_EQ(2, mTrack.AddWidget(&mBlock));
    // Slots 0 and 1 are named before slot 2 fails, yet the whole Prepare fails and the status call
    // is still refused.
    EXPECT_EQ(-9, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
    EXPECT_EQ(-2, mTrack.GetTrackStatus(status));

    // Matches no slot, so the same track and block can now be prepared without a release in
    // between.
    mBlock.failingSlot = 0xFFFFFFFFu;
    ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
    unsigned address = 0;
    unsigned size = 0;
    ASSERT_EQ(2, mTrack.NextTrackBufferDeviceAddress(address, size));
    EXPECT_EQ(kBase, address);
    EXPECT_EQ(kBufferSize, size);
    unsigned size1 = 0;
    unsigned size2 = 1;
    ASSERT_EQ(2, mTrack.NextTrackBufferDataSize(size1, size2));
    // Nothing has been transferred, so the size offered for playback is the whole buffer.
    EXPECT_EQ(kBufferSize, size1);
    EXPECT_EQ(0u, size2);
}

TEST_F(VLK4FrameTrackTest, AFlushRealignsTheNextNumberToTheNewTransferSlot)
{
    PrepareDirect(false);
    for (unsigned i = 0; i < 10; i++)
    {
        ASSERT_EQ(2, mTrack.TransferTrackBuffer(static_cast<VLK4FrameTrackTransfer*>(nullptr)));
        // Returns the slot at once; without it the fifth transfer would find no free slot among
        // the four.
        Run(i % 4);
    }
    // Next number 10, for slot 2; the driver kept slot 0 and goes on at slot 2.
    VLK4SequencerData data = VLK4SlotData(2);
    data.flushSlot = 0;
    ASSERT_EQ(2, mTrack.Flush(&data));
    std::vector<uint8_t> host(16, 1);
    VLK4FrameTrackBuffer buffer;
    buffer.hostBuffer = host.data();
    buffer.hostBufferSize = 16;
    buffer.dataSize = 16;
    ASSERT_EQ(2, mTrack.TransferTrackBuffer(&buffer));
    // The slot after the kept slot 0 is 1. From 10 the number moves up to 12 and adds the slot,
    // giving 13, and 13 % 4 = 1 leads to the second buffer, one kBufferSize past kBase.
    EXPECT_EQ(13u, buffer.bufferNumber);
    EXPECT_EQ(kBase + kBufferSize, buffer.bufferStatus.deviceAddress);
    VLK4FrameTrackBufferStatus status{};
    EXPECT_EQ(2, mTrack.GetTrackBufferStatus(13, status));
}

TEST_F(VLK4FrameTrackTest, ANewPrepareStartsTheNumbersAtSlotZero)
{
    PrepareDirect(false);
    for (unsigned i = 0; i < 3; i++)
    {
        ASSERT_EQ(2, mTrack.TransferTrackBuffer(static_cast<VLK4FrameTrackTransfer*>(nullptr)));
    }
    ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
    std::vector<uint8_t> host(16, 1);
    VLK4FrameTrackBuffer buffer;
    buffer.hostBuffer = host.data();
    buffer.hostBufferSize = 16;
    buffer.dataSize = 16;
    ASSERT_EQ(2, mTrack.TransferTrackBuffer(&buffer));
    // The next number was 3, which belongs to slot 3. Prepare starts again at slot 0, so the
    // number moves up to 4, the next multiple of four.
    EXPECT_EQ(4u, buffer.bufferNumber);
    VLK4FrameTrackBufferStatus status{};
    ASSERT_EQ(2, mTrack.GetTrackBufferStatus(4, status));
    EXPECT_EQ(kBase, status.deviceAddress);
}

// A flush while a playback transfer's DMA runs: the transfer still finishes the slot it claimed, and the
// transfer index stays where the flush put it.
TEST_F(VLK4FrameTrackTest, AFlushDuringATransferLeavesTheIndexWhereTheFlushPutIt)
{
    mDmaHold = std::make_unique<VLK4DmaHold>(Board());
    VLK4DmaHold& dma = *mDmaHold;
    PrepareDirect(false);
    for (int i = 0; i < 2; i++)
    {
        ASSERT_EQ(2, mTrack.TransferTrackBuffer(static_cast<VLK4FrameTrackTransfer*>(nullptr)));
    }
    // Armed before the thread starts, so that its DMA is the one held; the two null requests above
    // moved no data.
    dma.HoldNext();
    std::vector<uint8_t> host(64, 0x5A);
    VLK4FrameTrackBuffer held;
    held.hostBuffer = host.data();
    held.hostBufferSize = 64;
    held.dataSize = 64;
    EKVStatus heldResult = 0;
    // The thread works on host, held and heldResult by reference, so they are read after the join
    // and not before.
    std::thread transfer([&] { heldResult = mTrack.TransferTrackBuffer(&held); });
    ASSERT_TRUE(dma.WaitUntilHeld());
    // Slot 0 was kept; 1 and 2 never ran, and go back to the host.
    VLK4SequencerData data = VLK4SlotData(3);
    data.flushSlot = 0;
    // The flush has to fall between WaitUntilHeld and Let: slot 2 is then claimed by the transfer
    // but not yet handed over.
    ASSERT_EQ(2, mTrack.Flush(&data));
    dma.Let();
    transfer.join();

    EXPECT_EQ(2, heldResult);
    EXPECT_EQ(2u, held.bufferNumber);
    EXPECT_TRUE(held.bufferStatus.transferDone);
    EXPECT_EQ(host, Card(kBase + 2 * kBufferSize, 64));
    EXPECT_EQ(1u, mTrack.TaskValid(0));
    EXPECT_EQ(0u, mTrack.TaskValid(1));
    // Slot 2 is handed over when its transfer ends, although the flush passed it in the meantime.
    EXPECT_EQ(1u, mTrack.TaskValid(2));
    unsigned address = 0;
    unsigned size = 0;
    ASSERT_EQ(2, mTrack.NextTrackBufferDeviceAddress(address, size));
    // The flush put the index on slot 1, right after the kept one. If the finishing transfer moved
    // the index on from its own slot, the next buffer would be slot 3.
    EXPECT_EQ(kBase + kBufferSize, address);
}

// Capture: buffers harvested but not yet read by the host survive a flush that walks over their slots.
TEST_F(VLK4FrameTrackTest, AFlushKeepsCapturedBuffersTheHostHasNotRead)
{
    PrepareDirect(true);
    Run(0);
    VLK4SequencerData queued = VLK4SlotData(1);
    // Slot 1 is queued but not harvested, so it has no captured data to keep, unlike slot 0.
    ASSERT_EQ(2, mTrack.SlotValid(&queued));
    // The driver kept slot 3 and discarded 0 and 1.
    VLK4SequencerData data = VLK4SlotData(2);
    data.flushSlot = 3;
    ASSERT_EQ(2, mTrack.Flush(&data));
    // In capture a slot that isn't valid is one the host holds. Slot 0 stays that way, while slot
    // 1 stays with the sequencer.
    EXPECT_EQ(0u, mTrack.TaskValid(0));
    EXPECT_EQ(1u, mTrack.TaskValid(1));
    VLK4FrameTrackBufferStatus status{};
    ASSERT_EQ(2, mTrack.GetTrackBufferStatus(0, status));
    EXPECT_FALSE(status.flushed);
    std::vector<uint8_t> host(16, 0);
    VLK4FrameTrackBuffer buffer;
    buffer.hostBuffer = host.data();
    buffer.hostBufferSize = 16;
    buffer.dataSize = 16;
    ASSERT_EQ(2, mTrack.TransferTrackBuffer(&buffer));
    // The host still gets the oldest unread buffer under its old number, so the flush doesn't
    // realign past captured data.
    EXPECT_EQ(0u, buffer.bufferNumber);
}

TEST_F(VLK4FrameTrackTest, EachCodecKindHasItsTypeDirectionAndTaskSteps)
{
    // Not initialised here: its type, flags and step questions are answered without a device.
    VLK4ProResDecoderTrack decoder;
    struct Case
    {
        const char* name;
        // A reference, so the table looks at the fixture's own tracks instead of copies.
        VLK4FrameTrack& track;
        VLK4SequencerTrackType type;
        unsigned flags;
        bool init, write, read;
    };
    const Case cases[] = {
        {"frame", mTrack, VLK4_SequencerTrackType_Frame, 0x6, false, false, false},
        {"encoder", mEncoder, VLK4_SequencerTrackType_ProResEncoder, 0x5, true, false, true},
        {"decoder", decoder, VLK4_SequencerTrackType_ProResDecoder, 0x6, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type, c.track.GetTrackType());
        EXPECT_EQ(c.flags, c.track.GetTrackFlags());
        EXPECT_EQ(c.init, c.track.TaskInitRequired());
        EXPECT_EQ(c.write, c.track.TaskWriteRequired());
        // Reading back is the encoder's need, since the produced size is known after the fact; the
        // decoder asks for the initial step alone and the plain track for none.
        EXPECT_EQ(c.read, c.track.TaskReadRequired());
        EXPECT_TRUE(c.track.SeqStateRequired());
        EXPECT_TRUE(c.track.SlotValidRequired());
        EXPECT_TRUE(c.track.SlotDoneRequired());
    }
}

TEST_F(VLK4FrameTrackTest, AnEncoderTrackTurnedToPlaybackIsRefusedByItsBlockAndPreparesAnyway)
{
    VLK4TrackLogWatch log(kGroup);
    ASSERT_EQ(2, mEncoder.AddWidget(&mEncoderBlock));
    ASSERT_EQ(2, mEncoder.SetCaptureMode(false));
    ASSERT_EQ(2, mEncoder.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
    // fffffffe is the block's -2. A refusal at this point is logged and Prepare goes on, unlike a
    // block that can't name a slot's buffer, which makes Prepare fail.
    EXPECT_EQ(1, log.Count("VLK4FrameTrack::Prepare() prepare frame buffer failed  status fffffffe", 3));
    VLK4FrameTrackStatus status{};
    EXPECT_EQ(2, mEncoder.GetTrackStatus(status));
    // The slot starts with the host, as in playback, so the track did turn around although its
    // block refused.
    EXPECT_EQ(0u, mEncoder.TaskValid(0));
}

// In free run the sequencer cycles through the buffers by itself: the track serves no client.
TEST_F(VLK4FrameTrackTest, InFreeRunTheTrackServesNoClient)
{
    ASSERT_EQ(2, mTrack.AddWidget(&mBlock));
    ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_FreeRun, 4, 30, 1, nullptr));
    std::vector<uint8_t> host(16, 0);
    VLK4FrameTrackBuffer buffer;
    buffer.hostBuffer = host.data();
    buffer.hostBufferSize = 16;
    buffer.dataSize = 16;
    // The request is complete and would be accepted in the other mode, so the refusal comes from
    // free run alone.
    EXPECT_EQ(-2, mTrack.TransferTrackBuffer(&buffer));
    EXPECT_EQ(-2, mTrack.WaitForTrackBuffer(0));
    unsigned a = 0, b = 0;
    EXPECT_EQ(-2, mTrack.NextTrackBufferDeviceAddress(a, b));
    EXPECT_EQ(-2, mTrack.NextTrackBufferDataSize(a, b));
    VLK4FrameTrackBufferStatus status{};
    EXPECT_EQ(-2, mTrack.GetTrackBufferStatus(0, status));
    VLK4FrameTrackStatus trackStatus{};
    EXPECT_EQ(-2, mTrack.GetTrackStatus(trackStatus));
}

// A track prepared with no slots (a client preparing it by hand) has no slot to serve: every client call
// is refused rather than reaching for a slot that is not there.
TEST_F(VLK4FrameTrackTest, ATrackWithNoSlotsRefusesEveryClientCall)
{
    HoldClock();
    // Added once for both directions: the second round prepares without adding it again, so
    // Release has to leave the block on the track.
    ASSERT_EQ(2, mTrack.AddWidget(&mBlock));
    for (bool capture : {false, true})
    {
        SCOPED_TRACE(capture ? "capture" : "playback");
        ASSERT_EQ(2, mTrack.SetCaptureMode(capture));
        // Preparing with zero slots succeeds, so the later calls must check the count themselves:
        // a number finds its slot by a remainder, and there is none over zero.
        ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 0, 30, 1, nullptr));
        unsigned address = 0, size = 0;
        EXPECT_EQ(-2, mTrack.NextTrackBufferDeviceAddress(address, size));
        EXPECT_EQ(-2, mTrack.NextTrackBufferDataSize(address, size));
        std::vector<uint8_t> data(16);
        VLK4FrameTrackBuffer buffer;
        buffer.hostBuffer = data.data();
        buffer.hostBufferSize = 16;
        buffer.dataSize = 16;
        EXPECT_EQ(-2, mTrack.TransferTrackBuffer(&buffer));
        // With slots, a null request hands one over and succeeds; here there is nothing to hand
        // over.
        EXPECT_EQ(-2, mTrack.TransferTrackBuffer(nullptr));
        EXPECT_EQ(-2, mTrack.WaitForTrackBuffer(0));
        VLK4FrameTrackBufferStatus bufferStatus{};
        EXPECT_EQ(-2, mTrack.GetTrackBufferStatus(0, bufferStatus));
        VLK4FrameTrackStatus status{};
        EXPECT_EQ(-2, mTrack.GetTrackStatus(status));
        // Ends this round so that the direction can be changed for the next one.
        ASSERT_EQ(2, mTrack.Release());
    }
}

} // namespace
