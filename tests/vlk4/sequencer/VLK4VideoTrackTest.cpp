// The video track: frames captured into and played out of a ring of frame buffers in the card memory of a
// simulated Pemto, moved to and from host memory by DMA through the driver; end to end with the sequencer
// on the board's manual clock, and call by call where a case needs the slots in a given state.

#include "vlk4/sequencer/VLK4VideoTrack.h"

#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/sequencer/VLK4SlotData.h"
#include "tests/vlk4/sequencer/VLK4TrackLogWatch.h"
#include "tests/vlk4/sequencer/VLK4TrackTestBlocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr uint32_t kCaptureRegister = 0x3002;
constexpr uint32_t kPlayRegister = 0x3003;
constexpr uint32_t kBase = 0x01000000;
constexpr uint32_t kFrameSize = 4096;
constexpr uint32_t kUnnumbered = 0xFFFFFFFFu;
constexpr int32_t kGroup = 45;

uint32_t SlotAddress(unsigned slot)
{
    return VLK4TestFrameBlock::Address(kBase, kFrameSize, slot);
}

// A frame of the host's own: every word names the frame and its place.
std::vector<uint32_t> HostFrame(uint32_t frame)
{
    std::vector<uint32_t> words(kFrameSize / 4);
    for (uint32_t i = 0; i < words.size(); i++)
    {
        words[i] = 0xB0000000u | frame << 16 | i;
    }
    return words;
}

// The track with its wait's sleepers in sight, so that a test wakes a wait only once it sleeps.
class VLK4WatchedVideoTrack : public VLK4VideoTrack
{
public:
    uint32_t Sleepers() { return mpEvent != nullptr ? mpEvent->Sleepers() : 0; }
};

class VLK4VideoTrackTest : public VLK4SequencerFixture
{
protected:
    void SetUp() override
    {
        VLK4SequencerFixture::SetUp();
        ASSERT_EQ(2, mTrack.Initialize(&mDevice));
    }

    void TearDown() override
    {
        mSequencer.Release();
        mTrack.Release();
        VLK4SequencerFixture::TearDown();
    }

    // The track with the block and four slots, under the sequencer on the board's clock.
    void PrepareSequenced(bool capture, bool transfer = true)
    {
        ASSERT_EQ(2, mTrack.SetCaptureMode(capture));
        ASSERT_EQ(2, mTrack.SetTransferMode(transfer));
        ASSERT_EQ(2, mTrack.AddWidget(capture ? &mCaptureBlock : &mPlayBlock));
        ASSERT_EQ(2, mSequencer.SetQueueSize(4));
        ASSERT_EQ(2, mSequencer.AddTrack(&mTrack));
        ASSERT_EQ(2, mSequencer.Prepare());
        WaitForFreshPass();
    }

    // The track with the block and four slots, prepared and called by the test alone.
    void PrepareDirect(bool capture, VLK4SequencerMode mode = VLK4_SequencerMode_ValidWait)
    {
        HoldClock();
        ASSERT_EQ(2, mTrack.SetCaptureMode(capture));
        ASSERT_EQ(2, mTrack.AddWidget(capture ? &mCaptureBlock : &mPlayBlock));
        ASSERT_EQ(1u, mTrack.NumTasksRequired());
        ASSERT_EQ(2, mTrack.Prepare(mode, 4, 30, 1, nullptr));
        for (unsigned slot = 0; slot < 4; slot++)
        {
            _VLK4RegSequenceTask task{};
            ASSERT_EQ(2, mTrack.TaskInit(slot, &task));
        }
    }

    // Captured by the sequencer and harvested: the slot is the host's, its frame in card memory.
    void Capture(unsigned slot, int64_t tick)
    {
        VLK4SequencerData data = VLK4SlotData(slot, cVLK4SlotRunning, tick);
        ASSERT_EQ(2, mTrack.SlotValid(&data));
        std::vector<uint32_t> words(kFrameSize / 4);
        for (uint32_t i = 0; i < words.size(); i++)
        {
            words[i] = VLK4TickPattern(static_cast<uint64_t>(tick), i);
        }
        ASSERT_TRUE(Board().CardMemory().Write(SlotAddress(slot), words.data(), kFrameSize));
        ASSERT_EQ(2, mTrack.SlotDone(&data));
    }

    std::vector<uint32_t> CardFrame(unsigned slot)
    {
        std::vector<uint32_t> words(kFrameSize / 4);
        EXPECT_TRUE(Board().CardMemory().Read(SlotAddress(slot), words.data(), kFrameSize));
        return words;
    }

    // The board's side of the block's register; it outlives the sequencer's release.
    VLK4FrameHardware& Hardware(uint32_t reg, bool capture)
    {
        mHardware = std::make_unique<VLK4FrameHardware>(Board(), reg, kFrameSize, capture);
        return *mHardware;
    }

    std::unique_ptr<VLK4FrameHardware> mHardware;
    std::unique_ptr<VLK4DmaHold> mDmaHold;
    VLK4TestFrameBlock mCaptureBlock{kCaptureRegister, kBase, kFrameSize};
    VLK4TestFrameBlock mPlayBlock{kPlayRegister, kBase, kFrameSize};
    VLK4WatchedVideoTrack mTrack;
};

TEST_F(VLK4VideoTrackTest, CaptureHandsSlotZeroToTheHostOnceItRetiredAndReadsItsFrame)
{
    VLK4FrameHardware& hardware = Hardware(kCaptureRegister, true);
    PrepareSequenced(true);
    VLK4VideoTrackStatus status{};
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_EQ(0u, status.bufferLevel);
    EXPECT_EQ(-3, mTrack.WaitForVideoBuffer(0));

    ASSERT_EQ(2, mSequencer.Start());
    uint64_t ready = 0;
    for (int tick = 1; tick <= 8 && ready == 0; tick++)
    {
        Tick();
        if (mTrack.WaitForVideoBuffer(0) == 2)
        {
            ready = Board().SequenceClock().Ticks();
        }
    }
    ASSERT_NE(0u, ready) << "slot 0 never came back to the host";
    // Slot 0 was filled at one tick and handed over when the next slot took its place.
    const std::vector<VLK4FrameHardware::Event> events = hardware.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(SlotAddress(0), events[0].address);
    EXPECT_EQ(events[0].tick + 1, ready);
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_EQ(1u, status.bufferLevel);

    std::vector<uint32_t> host(kFrameSize / 4, 0);
    VLK4VideoTrackTransfer transfer(host.data(), kFrameSize);
    transfer.context = 0x1234567890ull;
    HoldClock();
    ASSERT_EQ(2, mTrack.TransferVideoBuffer(transfer));
    LetClockRun();
    EXPECT_EQ(0u, transfer.bufferNumber);
    EXPECT_EQ(SlotAddress(0), transfer.deviceAddress);
    for (uint32_t i : {0u, 1u, 777u, kFrameSize / 4 - 1})
    {
        EXPECT_EQ(VLK4TickPattern(events[0].tick, i), host[i]) << "word " << i;
    }
    EXPECT_TRUE(transfer.bufferStatus.transferDone);
    EXPECT_EQ(2, transfer.bufferStatus.transferStatus);
    EXPECT_TRUE(transfer.bufferStatus.sequenceDone);
    EXPECT_EQ(2, transfer.bufferStatus.sequenceStatus);
    EXPECT_TRUE(transfer.bufferStatus.complete);
    EXPECT_EQ(0x1234567890ull, transfer.bufferStatus.context);
    EXPECT_EQ(static_cast<int64_t>(events[0].tick), transfer.bufferStatus.interruptTime);
}

TEST_F(VLK4VideoTrackTest, PlaybackLandsInCardMemoryAndEachFramePlaysOnItsSlotsTick)
{
    VLK4FrameHardware& hardware = Hardware(kPlayRegister, false);
    VLK4TrackLogWatch log(kGroup);
    PrepareSequenced(false);
    // Every slot is the host's: no wait before the first transfer.
    for (uint32_t frame = 0; frame < 4; frame++)
    {
        std::vector<uint32_t> words = HostFrame(frame);
        VLK4VideoTrackTransfer transfer(words.data(), kFrameSize);
        HoldClock();
        ASSERT_EQ(2, mTrack.TransferVideoBuffer(transfer)) << "frame " << frame;
        LetClockRun();
        EXPECT_EQ(frame, transfer.bufferNumber);
        EXPECT_EQ(SlotAddress(frame), transfer.deviceAddress);
        EXPECT_EQ(words, CardFrame(frame));
    }
    std::vector<uint32_t> fifth = HostFrame(4);
    VLK4VideoTrackTransfer refused(fifth.data(), kFrameSize);
    EXPECT_EQ(-2, mTrack.TransferVideoBuffer(refused));
    EXPECT_EQ(1, log.Count("VLK4VideoTrack::QueueVideoBuffer() no frame buffer ready for transfer", 3));
    EXPECT_EQ(HostFrame(0), CardFrame(0));
    VLK4VideoTrackStatus status{};
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_EQ(4u, status.bufferLevel);

    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 0; tick < 6; tick++)
    {
        Tick();
    }
    const std::vector<VLK4FrameHardware::Event> events = hardware.Events();
    ASSERT_GE(events.size(), 4u);
    for (uint32_t frame = 0; frame < 4; frame++)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(SlotAddress(frame), events[frame].address);
        EXPECT_EQ(HostFrame(frame)[0], events[frame].firstWord);
        EXPECT_EQ(events[0].tick + frame, events[frame].tick);
    }
    // With nothing more transferred the driver holds the last frame.
    for (size_t i = 4; i < events.size(); i++)
    {
        EXPECT_EQ(SlotAddress(3), events[i].address) << "play " << i;
    }
    // The played slots went back to the host.
    EXPECT_EQ(2, mTrack.WaitForVideoBuffer(0));
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_LT(status.bufferLevel, 4u);
}

TEST_F(VLK4VideoTrackTest, WithTransferModeOffTheSequencerCyclesThroughEveryFrameBuffer)
{
    VLK4FrameHardware& hardware = Hardware(kPlayRegister, false);
    PrepareSequenced(false, false);
    for (unsigned slot = 0; slot < 4; slot++)
    {
        EXPECT_EQ(1u, mTrack.TaskValid(slot));
    }
    EXPECT_EQ(0u, mTrack.TaskValid(4));
    std::vector<uint32_t> words = HostFrame(0);
    VLK4VideoTrackTransfer transfer(words.data(), kFrameSize);
    EXPECT_EQ(-2, mTrack.TransferVideoBuffer(transfer));
    EXPECT_EQ(-2, mTrack.WaitForVideoBuffer(0));

    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 0; tick < 6; tick++)
    {
        Tick();
    }
    const std::vector<VLK4FrameHardware::Event> events = hardware.Events();
    ASSERT_GE(events.size(), 5u);
    for (size_t i = 0; i < 5; i++)
    {
        EXPECT_EQ(SlotAddress(static_cast<unsigned>(i % 4)), events[i].address) << "play " << i;
    }
}

TEST_F(VLK4VideoTrackTest, WithTransferModeOffTheValidSlotIsTwoBehindTheDoneIndex)
{
    ASSERT_EQ(2, mTrack.SetTransferMode(false));
    PrepareDirect(false);
    for (unsigned slot = 0; slot < 3; slot++)
    {
        VLK4SequencerData data = VLK4SlotData(slot);
        ASSERT_EQ(2, mTrack.SlotValid(&data));
        ASSERT_EQ(2, mTrack.SlotDone(&data));
    }
    // Done index 3: the newest finished is slot 2, the newest valid slot 1.
    VLK4SequencerData data = VLK4SlotData(3);
    VLK4SequencerTrackData trackData{};
    ASSERT_EQ(2, mTrack.SequenceState(&data, &trackData));
    EXPECT_EQ(2u, trackData.completeSlot);
    EXPECT_EQ(1u, trackData.validSlot);
    EXPECT_EQ(0u, trackData.dropCount);
}

// Playback transfers into a prepared track, one per row, in the first free slot.
TEST_F(VLK4VideoTrackTest, TransferCases)
{
    struct Case
    {
        const char* name;
        bool host;
        uint32_t size;
        EKVStatus result;
        uint32_t moved; // bytes that reached the frame buffer
    };
    const Case cases[] = {
        {"whole frame", true, kFrameSize, 2, kFrameSize},
        {"part of a frame", true, 1000, 2, 1000},
        {"larger than the frame buffer", true, kFrameSize + 4, -11, 0},
        {"nothing to move", true, 0, -11, 0},
        {"no host buffer", false, kFrameSize, 2, 0},
    };
    const std::vector<uint32_t> marker(kFrameSize / 4, 0x5A5A5A5Au);
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        mTrack.Release();
        ASSERT_EQ(2, mTrack.Initialize(&mDevice));
        PrepareDirect(false);
        ASSERT_TRUE(Board().CardMemory().Write(SlotAddress(0), marker.data(), kFrameSize));
        std::vector<uint32_t> words = HostFrame(9);
        VLK4VideoTrackTransfer transfer(row.host ? words.data() : nullptr, row.size);
        EXPECT_EQ(row.result, mTrack.TransferVideoBuffer(transfer));
        // The slot goes to the sequencer whatever became of its transfer, and the ring moves on.
        EXPECT_EQ(1u, mTrack.TaskValid(0));
        EXPECT_TRUE(transfer.bufferStatus.transferQueued);
        EXPECT_TRUE(transfer.bufferStatus.transferDone);
        EXPECT_EQ(row.result, transfer.bufferStatus.transferStatus);
        EXPECT_EQ(-1, transfer.bufferStatus.sequenceStatus);
        EXPECT_FALSE(transfer.bufferStatus.complete);
        unsigned next = 0;
        ASSERT_EQ(2, mTrack.NextVideoBufferDeviceAddress(next));
        EXPECT_EQ(SlotAddress(1), next);
        VLK4VideoTrackBufferStatus status{};
        ASSERT_EQ(2, mTrack.GetVideoBufferStatus(transfer.bufferNumber, status));
        EXPECT_EQ(row.result, status.transferStatus);
        EXPECT_EQ(row.size, status.transferSize);
        const std::vector<uint32_t> card = CardFrame(0);
        for (uint32_t i = 0; i < card.size(); i++)
        {
            const uint32_t expected = i * 4 < row.moved ? words[i] : marker[i];
            if (card[i] != expected)
            {
                ADD_FAILURE() << "word " << i << " is " << std::hex << card[i];
                break;
            }
        }
    }
}

TEST_F(VLK4VideoTrackTest, BufferNumbersNameTheirSlotsAndGoOnAcrossPrepares)
{
    PrepareDirect(false);
    VLK4VideoTrackStatus status{};
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_EQ(kUnnumbered, status.lastBufferNumber);
    std::vector<uint32_t> words = HostFrame(0);
    VLK4VideoTrackTransfer transfer(words.data(), kFrameSize);
    ASSERT_EQ(2, mTrack.TransferVideoBuffer(transfer));
    EXPECT_EQ(0u, transfer.bufferNumber);
    // Two numbers for slot 1 move the next to 6.
    EXPECT_EQ(1u, mTrack.NextBufferNumber(1));
    EXPECT_EQ(5u, mTrack.NextBufferNumber(1));
    const uint32_t expected[] = {9, 10};
    for (uint32_t number : expected)
    {
        ASSERT_EQ(2, mTrack.TransferVideoBuffer(transfer));
        EXPECT_EQ(number, transfer.bufferNumber);
        EXPECT_EQ(SlotAddress(number % 4), transfer.deviceAddress);
    }
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_EQ(10u, status.lastBufferNumber);

    ASSERT_EQ(2, mTrack.Release());
    EXPECT_EQ(-2, mTrack.GetTrackStatus(status));
    ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
    for (unsigned slot = 0; slot < 4; slot++)
    {
        _VLK4RegSequenceTask task{};
        ASSERT_EQ(2, mTrack.TaskInit(slot, &task));
    }
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_EQ(kUnnumbered, status.lastBufferNumber);
    ASSERT_EQ(2, mTrack.TransferVideoBuffer(transfer));
    EXPECT_EQ(12u, transfer.bufferNumber);
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_EQ(12u, status.lastBufferNumber);
}

TEST_F(VLK4VideoTrackTest, StatusLookupsFindSlotsThenHistory)
{
    VLK4TrackLogWatch log(kGroup);
    PrepareDirect(true);
    for (unsigned slot = 0; slot < 4; slot++)
    {
        Capture(slot, 10 + slot);
    }
    // Slot 0 captures again as number 4: number 0 is now in the history only.
    VLK4SequencerData data = VLK4SlotData(0, cVLK4SlotRunning, 14);
    ASSERT_EQ(2, mTrack.SlotValid(&data));

    struct Case
    {
        uint32_t number;
        EKVStatus result;
        int64_t interruptTime; // of the record found
        bool sequenceDone;
    };
    const Case cases[] = {
        {4, 2, 14, false}, {0, 2, 10, true}, {3, 2, 13, true}, {8, -2, 0, false}, {kUnnumbered, -2, 0, false},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.number);
        VLK4VideoTrackBufferStatus status{};
        EXPECT_EQ(row.result, mTrack.GetVideoBufferStatus(row.number, status));
        if (row.result == 2)
        {
            EXPECT_EQ(row.number, status.bufferNumber);
            EXPECT_EQ(row.interruptTime, status.interruptTime);
            EXPECT_EQ(row.sequenceDone, status.sequenceDone);
            EXPECT_EQ(SlotAddress(row.number % 4), status.deviceAddress);
        }
    }
    // Only the number held nowhere is reported; the unnumbered request is refused silently.
    EXPECT_EQ(1, log.Count("VLK4VideoTrack::GetVideoBufferStatus() buffer number does not match  request 8  "
                           "buffer 0",
                           3));
    EXPECT_EQ(1, log.Count("VLK4VideoTrack::GetVideoBufferStatus()", 3));
}

TEST_F(VLK4VideoTrackTest, FreeRunRefusesTheClientButStillWritesEverySlot)
{
    PrepareDirect(false, VLK4_SequencerMode_FreeRun);
    for (unsigned slot = 0; slot < 4; slot++)
    {
        _VLK4RegSequenceTask task{};
        ASSERT_EQ(2, mTrack.TaskInit(slot, &task));
        EXPECT_EQ(kPlayRegister, task.registerNumber);
        EXPECT_EQ(SlotAddress(slot), task.value);
    }
    _VLK4RegSequenceTask task{};
    EXPECT_EQ(-4, mTrack.TaskInit(4, &task));
    std::vector<uint32_t> words = HostFrame(0);
    VLK4VideoTrackTransfer transfer(words.data(), kFrameSize);
    EXPECT_EQ(-2, mTrack.TransferVideoBuffer(transfer));
    EXPECT_EQ(-2, mTrack.WaitForVideoBuffer(0));
    unsigned address = 0;
    EXPECT_EQ(-2, mTrack.NextVideoBufferDeviceAddress(address));
    VLK4VideoTrackBufferStatus bufferStatus{};
    EXPECT_EQ(-2, mTrack.GetVideoBufferStatus(0, bufferStatus));
    VLK4VideoTrackStatus status{};
    EXPECT_EQ(-2, mTrack.GetTrackStatus(status));
}

TEST_F(VLK4VideoTrackTest, SetUpIsRefusedWhilePrepared)
{
    PrepareDirect(false);
    EXPECT_EQ(-2, mTrack.SetCaptureMode(true));
    EXPECT_EQ(-2, mTrack.SetTransferMode(false));
    EXPECT_EQ(-2, mTrack.SetWidgetSetupMode(false));
    EXPECT_EQ(-2, mTrack.SetTrackAdvance(2));
    EXPECT_EQ(-2, mTrack.AddWidget(&mCaptureBlock));
    EXPECT_EQ(-2, mTrack.RemoveWidget(&mPlayBlock));
    ASSERT_EQ(1u, mPlayBlock.prepared.size());
    EXPECT_EQ(std::make_pair(false, true), mPlayBlock.prepared[0]);
    ASSERT_EQ(2, mTrack.Release());
    ASSERT_EQ(1u, mPlayBlock.released.size());
    EXPECT_EQ(2, mTrack.RemoveWidget(&mPlayBlock));
    EXPECT_EQ(-2, mTrack.RemoveWidget(&mPlayBlock));
    EXPECT_EQ(-6, mTrack.AddWidget(nullptr));
    EXPECT_EQ(-6, mTrack.RemoveWidget(nullptr));
    EXPECT_EQ(2, mTrack.SetTrackAdvance(2));
    EXPECT_EQ(2u, mTrack.GetTrackAdvance());
    ASSERT_EQ(2, mTrack.AddWidget(&mPlayBlock));
    EXPECT_EQ(3u, mTrack.PipelineDepthRequired());
    EXPECT_EQ(unsigned{VLK4_SequencerTrackFlag_Write | VLK4_SequencerTrackFlag_Transfer},
              mTrack.GetTrackFlags());
}

// A flush while a playback transfer's DMA runs: the transfer still finishes the slot it claimed, and the
// transfer index stays where the flush put it.
TEST_F(VLK4VideoTrackTest, AFlushDuringATransferLeavesTheIndexWhereTheFlushPutIt)
{
    mDmaHold = std::make_unique<VLK4DmaHold>(Board());
    VLK4DmaHold& dma = *mDmaHold;
    PrepareDirect(false);
    std::vector<uint32_t> words = HostFrame(0);
    for (int i = 0; i < 2; i++)
    {
        VLK4VideoTrackTransfer transfer(words.data(), kFrameSize);
        ASSERT_EQ(2, mTrack.TransferVideoBuffer(transfer));
    }
    dma.HoldNext();
    std::vector<uint32_t> third = HostFrame(2);
    VLK4VideoTrackTransfer held(third.data(), kFrameSize);
    EKVStatus heldResult = 0;
    std::thread transfer([&] { heldResult = mTrack.TransferVideoBuffer(held); });
    ASSERT_TRUE(dma.WaitUntilHeld());
    // Slot 0 was kept; 1 and 2 never ran, and go back to the host.
    VLK4SequencerData data = VLK4SlotData(3);
    data.flushSlot = 0;
    ASSERT_EQ(2, mTrack.Flush(&data));
    dma.Let();
    transfer.join();

    EXPECT_EQ(2, heldResult);
    EXPECT_EQ(2u, held.bufferNumber);
    EXPECT_TRUE(held.bufferStatus.transferDone);
    EXPECT_EQ(third, CardFrame(2));
    EXPECT_EQ(1u, mTrack.TaskValid(0));
    EXPECT_EQ(0u, mTrack.TaskValid(1));
    EXPECT_EQ(1u, mTrack.TaskValid(2));
    unsigned next = 0;
    ASSERT_EQ(2, mTrack.NextVideoBufferDeviceAddress(next));
    EXPECT_EQ(SlotAddress(1), next);
    VLK4VideoTrackBufferStatus status{};
    ASSERT_EQ(2, mTrack.GetVideoBufferStatus(1, status));
    EXPECT_TRUE(status.flushed);
}

// Capture: frames harvested but not yet read by the host survive a flush that walks over their slots.
TEST_F(VLK4VideoTrackTest, AFlushKeepsCapturedFramesTheHostHasNotRead)
{
    PrepareDirect(true);
    Capture(0, 5);
    Capture(1, 6);
    for (unsigned slot = 2; slot < 4; slot++)
    {
        VLK4SequencerData data = VLK4SlotData(slot);
        ASSERT_EQ(2, mTrack.SlotValid(&data));
    }
    // Slots 2 and 3 stay in the pipeline; the walk from the newest kept one round to the oldest passes the
    // two frames waiting for the host.
    VLK4SequencerData data = VLK4SlotData(2);
    data.flushSlot = 3;
    ASSERT_EQ(2, mTrack.Flush(&data));
    EXPECT_EQ(0u, mTrack.TaskValid(0));
    EXPECT_EQ(0u, mTrack.TaskValid(1));
    VLK4VideoTrackStatus status{};
    ASSERT_EQ(2, mTrack.GetTrackStatus(status));
    EXPECT_EQ(2u, status.bufferLevel);
    EXPECT_EQ(3u, status.lastBufferNumber);
    for (unsigned slot = 0; slot < 2; slot++)
    {
        std::vector<uint32_t> host(kFrameSize / 4, 0);
        VLK4VideoTrackTransfer transfer(host.data(), kFrameSize);
        ASSERT_EQ(2, mTrack.TransferVideoBuffer(transfer));
        EXPECT_EQ(slot, transfer.bufferNumber);
        EXPECT_FALSE(transfer.bufferStatus.flushed);
        EXPECT_EQ(VLK4TickPattern(5 + slot, 3), host[3]);
    }
}

// Capture: a transfer index inside the discarded run moves to the first discarded slot.
TEST_F(VLK4VideoTrackTest, AFlushMovesTheTransferIndexOnlyFromTheDiscardedRun)
{
    PrepareDirect(true);
    std::vector<uint32_t> host(kFrameSize / 4, 0);
    for (unsigned slot = 0; slot < 3; slot++)
    {
        Capture(slot, 5 + slot);
        VLK4VideoTrackTransfer transfer(host.data(), kFrameSize);
        ASSERT_EQ(2, mTrack.TransferVideoBuffer(transfer));
    }
    for (unsigned slot : {3u, 0u, 1u, 2u})
    {
        VLK4SequencerData data = VLK4SlotData(slot);
        ASSERT_EQ(2, mTrack.SlotValid(&data));
    }
    // Slot 3 is the host's next; slot 0 was kept, 1 to 3 discarded.
    VLK4SequencerData data = VLK4SlotData(0);
    data.flushSlot = 0;
    ASSERT_EQ(2, mTrack.Flush(&data));
    unsigned next = 0;
    ASSERT_EQ(2, mTrack.NextVideoBufferDeviceAddress(next));
    EXPECT_EQ(SlotAddress(1), next);
    for (unsigned slot = 1; slot < 4; slot++)
    {
        EXPECT_EQ(1u, mTrack.TaskValid(slot)) << "slot " << slot;
    }
}

} // namespace

namespace
{

TEST_F(VLK4VideoTrackTest, AWaitWakesWhenItsSlotIsFinished)
{
    PrepareDirect(true);
    VLK4SequencerData data = VLK4SlotData(0);
    ASSERT_EQ(2, mTrack.SlotValid(&data));
    EKVStatus waited = 0;
    std::thread waiter([&] { waited = mTrack.WaitForVideoBuffer(60000); });
    for (int i = 0; i < 60000 && mTrack.Sleepers() == 0; i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(1u, mTrack.Sleepers());
    // A slot other than the one waited for wakes the wait, which sleeps again.
    VLK4SequencerData other = VLK4SlotData(1);
    ASSERT_EQ(2, mTrack.SlotValid(&other));
    ASSERT_EQ(2, mTrack.SlotDone(&other));
    ASSERT_EQ(2, mTrack.SlotDone(&data));
    waiter.join();
    EXPECT_EQ(2, waited);
}

// Without a DMA block a transfer fails as a failed DMA does, instead of reaching through a null block.
TEST_F(VLK4VideoTrackTest, WithoutADmaBlockATransferFails)
{
    VLK4VideoTrack track;
    EXPECT_EQ(-2, track.Initialize(nullptr));
    ASSERT_EQ(2, track.AddWidget(&mPlayBlock));
    ASSERT_EQ(1u, track.NumTasksRequired());
    ASSERT_EQ(2, track.Prepare(VLK4_SequencerMode_ValidWait, 4, 30, 1, nullptr));
    _VLK4RegSequenceTask task{};
    ASSERT_EQ(2, track.TaskInit(0, &task));
    std::vector<uint32_t> words = HostFrame(0);
    VLK4VideoTrackTransfer transfer(words.data(), kFrameSize);
    EXPECT_EQ(-2, track.TransferVideoBuffer(transfer));
    EXPECT_EQ(-2, transfer.bufferStatus.transferStatus);
    EXPECT_EQ(1u, track.TaskValid(0));
    track.Release();
}

// A track prepared with no slots (a client preparing it by hand) has no slot to serve: every client call
// is refused rather than reaching for a slot that is not there.
TEST_F(VLK4VideoTrackTest, ATrackWithNoSlotsRefusesEveryClientCall)
{
    HoldClock();
    for (bool capture : {false, true})
    {
        SCOPED_TRACE(capture ? "capture" : "playback");
        ASSERT_EQ(2, mTrack.SetCaptureMode(capture));
        ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 0, 30, 1, nullptr));
        unsigned address = 0x1234;
        EXPECT_EQ(-2, mTrack.NextVideoBufferDeviceAddress(address));
        EXPECT_EQ(0x1234u, address);
        std::vector<uint8_t> frame(16);
        VLK4VideoTrackTransfer transfer(frame.data(), 16);
        EXPECT_EQ(-2, mTrack.TransferVideoBuffer(transfer));
        EXPECT_EQ(-2, mTrack.WaitForVideoBuffer(0));
        VLK4VideoTrackBufferStatus buffer{};
        EXPECT_EQ(-2, mTrack.GetVideoBufferStatus(0, buffer));
        VLK4VideoTrackStatus status{};
        EXPECT_EQ(-2, mTrack.GetTrackStatus(status));
        ASSERT_EQ(2, mTrack.Release());
    }
}

} // namespace
