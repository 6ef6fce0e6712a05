// The audio track: per-frame audio between host memory and an audio ring in the card memory of a simulated
// Pemto, moved by DMA through the driver, with the 48 kHz sample accounting at the sequencer's rate, the
// split at the ring's end and the drift check; end to end with the sequencer on the board's manual clock,
// and call by call where a case needs the slots in a given state.

#include "vlk4/sequencer/VLK4AudioTrack.h"

#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/sequencer/VLK4SlotData.h"
#include "tests/vlk4/sequencer/VLK4TrackLogWatch.h"
#include "tests/vlk4/sequencer/VLK4TrackTestBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr uint32_t kPositionRegister = 0x3004;
constexpr uint32_t kRing = 0x02000000;
constexpr uint32_t kRingSize = 16384;
constexpr uint32_t kSampleSize = 4;
constexpr int32_t kGroup = 52;

std::vector<uint8_t> Bytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
    {
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    }
    return bytes;
}

class VLK4AudioTrackTest : public VLK4SequencerFixture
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

    // The track with the block and four slots, prepared and called by the test alone.
    void PrepareDirect(bool capture, VLK4TestAudioBlock& block, int64_t numerator = 30000,
                       int64_t denominator = 1001)
    {
        HoldClock();
        ASSERT_EQ(2, mTrack.SetCaptureMode(capture));
        ASSERT_EQ(2, mTrack.AddWidget(&block));
        ASSERT_EQ(2u, mTrack.NumTasksRequired());
        ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 4, numerator, denominator, nullptr));
    }
    void PrepareDirect(bool capture) { PrepareDirect(capture, mBlock); }

    // The sequencer queues the slot, its tasks are written, it runs with the ring position off by drift
    // samples, and is harvested.
    void Queue(unsigned slot, uint32_t state = cVLK4SlotRunning)
    {
        VLK4SequencerData data = VLK4SlotData(slot, state);
        ASSERT_EQ(2, mTrack.SlotValid(&data));
        ASSERT_EQ(2, mTrack.TaskWrite(slot, mTasks[slot]));
    }
    void Finish(unsigned slot, int drift, uint32_t state = cVLK4SlotRunning)
    {
        // The position read back: the slot's ring offset, written by its own first task, plus the drift.
        const uint32_t offset = mTasks[slot][0].value;
        mTasks[slot][1].readBack =
            static_cast<uint32_t>((offset + drift * int{kSampleSize} + kRingSize) % kRingSize);
        ASSERT_EQ(2, mTrack.TaskRead(slot, mTasks[slot]));
        VLK4SequencerData data = VLK4SlotData(slot, state);
        ASSERT_EQ(2, mTrack.SlotDone(&data));
    }

    std::vector<uint8_t> Card(uint32_t address, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        EXPECT_TRUE(Board().CardMemory().Read(address, bytes.data(), size));
        return bytes;
    }

    VLK4TestAudioBlock mBlock{kPositionRegister, kRing, kRingSize, kSampleSize};
    // A ring that runs past the end of card memory: its last 3584 bytes cannot be reached.
    static constexpr uint32_t kFarRing = (1u << 30) - 12800;
    VLK4TestAudioBlock mFarBlock{kPositionRegister, kFarRing, kRingSize, kSampleSize};
    // Made by a test; they outlive the sequencer's and the track's release.
    std::unique_ptr<VLK4TestAudioBlock> mBigBlock;
    std::unique_ptr<VLK4AudioRingHardware> mRingHardware;
    std::unique_ptr<VLK4DmaHold> mDmaHold;
    VLK4AudioTrack mTrack;
    _VLK4RegSequenceTask mTasks[4][2] = {};
};

TEST_F(VLK4AudioTrackTest, SamplesPerBufferFollowTheFrameRateAt48kHz)
{
    // 48000 x 1001 / 30000 = 1601.6 samples a frame: five frames carry exactly 8008.
    for (int prepared = 0; prepared < 2; prepared++)
    {
        SCOPED_TRACE(prepared ? "prepared at 30000/1001" : "the default rate");
        if (prepared)
        {
            PrepareDirect(false);
        }
        unsigned samples = 0;
        ASSERT_EQ(2, mTrack.GetSamplesForBuffer(0, samples));
        EXPECT_EQ(1601u, samples);
        ASSERT_EQ(2, mTrack.GetSamplesForBuffer(1, samples));
        EXPECT_EQ(1602u, samples);
        for (unsigned first : {0u, 5u, 1000u, 4000000u})
        {
            unsigned total = 0;
            for (unsigned number = first; number < first + 5; number++)
            {
                ASSERT_EQ(2, mTrack.GetSamplesForBuffer(number, samples));
                total += samples;
            }
            EXPECT_EQ(8008u, total) << "from " << first;
        }
        ASSERT_EQ(2, mTrack.GetSamplesForNextTransfer(samples));
        EXPECT_EQ(1601u, samples);
    }
    mTrack.Release();
    mTrack.RemoveWidget(&mBlock);
    PrepareDirect(false, mBlock, 25, 1);
    unsigned samples = 0;
    ASSERT_EQ(2, mTrack.GetSamplesForBuffer(7, samples));
    EXPECT_EQ(1920u, samples);
}

TEST_F(VLK4AudioTrackTest, PlaybackTakesWholeSamplesAndRunsThePositionOn)
{
    PrepareDirect(false);
    std::vector<uint8_t> host = Bytes(8192, 1);
    VLK4AudioTrackTransfer transfer(host.data(), 8192, 6403);
    transfer.context = 77;
    ASSERT_EQ(2, mTrack.TransferAudioBuffer(transfer));
    EXPECT_EQ(6400u, transfer.transferSize);
    EXPECT_EQ(0u, transfer.bufferNumber);
    EXPECT_EQ(0u, transfer.samplePosition);
    EXPECT_EQ(1600u, transfer.bufferStatus.sampleCount);
    EXPECT_EQ(6400u, transfer.bufferStatus.transferSize);
    EXPECT_EQ(8192u, transfer.bufferStatus.hostBufferSize);
    EXPECT_EQ(77u, transfer.bufferStatus.context);
    EXPECT_TRUE(transfer.bufferStatus.transferDone);
    EXPECT_EQ(2, transfer.bufferStatus.transferStatus);
    // The free run of the ring after the audio just written.
    EXPECT_EQ(kRing + 6400, transfer.firstAddress);
    EXPECT_EQ(kRingSize - 6400, transfer.firstSize);
    EXPECT_EQ(kRing, transfer.secondAddress);
    EXPECT_EQ(0u, transfer.secondSize);
    EXPECT_EQ(std::vector<uint8_t>(host.begin(), host.begin() + 6400), Card(kRing, 6400));
    EXPECT_EQ(1u, mTrack.TaskValid(0));

    std::vector<uint8_t> second = Bytes(8192, 2);
    VLK4AudioTrackTransfer next(second.data(), 8192, 6400);
    ASSERT_EQ(2, mTrack.TransferAudioBuffer(next));
    EXPECT_EQ(1u, next.bufferNumber);
    EXPECT_EQ(1600u, next.samplePosition);
    EXPECT_EQ(std::vector<uint8_t>(second.begin(), second.begin() + 6400), Card(kRing + 6400, 6400));
    VLK4AudioTrackStatus status{};
    ASSERT_EQ(2, mTrack.GetAudioTrackStatus(status));
    EXPECT_EQ(2u, status.bufferLevel);
    EXPECT_EQ(1u, status.lastBufferNumber);
}

TEST_F(VLK4AudioTrackTest, AudioPastTheRingsEndIsSplitInTwo)
{
    PrepareDirect(false);
    std::vector<uint8_t> host[3] = {Bytes(6400, 10), Bytes(6400, 20), Bytes(6400, 30)};
    for (std::vector<uint8_t>& bytes : host)
    {
        VLK4AudioTrackTransfer transfer(bytes.data(), 6400, 6400);
        ASSERT_EQ(2, mTrack.TransferAudioBuffer(transfer));
        if (&bytes == &host[2])
        {
            // 4800 samples on, 19200 bytes: 2816 into the next lap of the ring.
            EXPECT_EQ(kRing + 2816, transfer.firstAddress);
            EXPECT_EQ(kRingSize - 2816, transfer.firstSize);
        }
    }
    // The third starts at 12800: 3584 bytes to the end, the other 2816 at the start.
    EXPECT_EQ(std::vector<uint8_t>(host[2].begin(), host[2].begin() + 3584), Card(kRing + 12800, 3584));
    EXPECT_EQ(std::vector<uint8_t>(host[2].begin() + 3584, host[2].end()), Card(kRing, 2816));
    EXPECT_EQ(std::vector<uint8_t>(host[0].begin() + 2816, host[0].end()), Card(kRing + 2816, 6400 - 2816));
    EXPECT_EQ(host[1], Card(kRing + 6400, 6400));
}

TEST_F(VLK4AudioTrackTest, AFailingFirstSpanStopsTheSecond)
{
    PrepareDirect(false, mFarBlock);
    const uint32_t ring = kFarRing;
    std::vector<uint8_t> first = Bytes(12800, 40);
    VLK4AudioTrackTransfer transfer(first.data(), 12800, 12800);
    ASSERT_EQ(2, mTrack.TransferAudioBuffer(transfer));
    std::vector<uint8_t> second = Bytes(6400, 50);
    VLK4AudioTrackTransfer wrapped(second.data(), 6400, 6400);
    const EKVStatus result = mTrack.TransferAudioBuffer(wrapped);
    EXPECT_LT(result, 0);
    EXPECT_EQ(result, wrapped.bufferStatus.transferStatus);
    EXPECT_TRUE(wrapped.bufferStatus.transferDone);
    // The slot still goes to the sequencer; the ring's start keeps the first audio.
    EXPECT_EQ(1u, mTrack.TaskValid(1));
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + 2816), Card(ring, 2816));
}

TEST_F(VLK4AudioTrackTest, ATooSmallCaptureBufferTakesTheWholeSamplesThatFit)
{
    VLK4TrackLogWatch log(kGroup);
    PrepareDirect(true);
    Queue(0);
    Finish(0, 0);
    const std::vector<uint8_t> ring = Bytes(6404, 60);
    ASSERT_TRUE(Board().CardMemory().Write(kRing, ring.data(), ring.size()));
    std::vector<uint8_t> host(4002, 0xEE);
    VLK4AudioTrackTransfer transfer(host.data(), 4002, 0);
    ASSERT_EQ(2, mTrack.TransferAudioBuffer(transfer));
    EXPECT_EQ(1,
              log.Count("VLK4AudioTrack::QueueTransferBuffer() audio buffer size 4002 too small for transfer "
                        "size 6404",
                        4));
    EXPECT_EQ(4000u, transfer.transferSize);
    EXPECT_EQ(0u, transfer.bufferNumber);
    EXPECT_EQ(kRing, transfer.firstAddress);
    EXPECT_EQ(4000u, transfer.firstSize);
    EXPECT_EQ(0u, transfer.secondAddress);
    EXPECT_EQ(0u, transfer.secondSize);
    EXPECT_EQ(1601u, transfer.bufferStatus.sampleCount);
    EXPECT_TRUE(transfer.bufferStatus.complete);
    EXPECT_EQ(std::vector<uint8_t>(ring.begin(), ring.begin() + 4000),
              std::vector<uint8_t>(host.begin(), host.begin() + 4000));
    EXPECT_EQ(0xEE, host[4000]);
    EXPECT_EQ(0xEE, host[4001]);
}

TEST_F(VLK4AudioTrackTest, TheWaitNeedsTheNextSlotToo)
{
    PrepareDirect(true);
    for (unsigned slot = 0; slot < 4; slot++)
    {
        Queue(slot);
    }
    EXPECT_EQ(-3, mTrack.WaitForAudioBuffer(0));
    Finish(0, 0);
    EXPECT_EQ(-3, mTrack.WaitForAudioBuffer(0));
    Finish(1, 0);
    EXPECT_EQ(2, mTrack.WaitForAudioBuffer(0));
}

TEST_F(VLK4AudioTrackTest, ADriftBeyondTheToleranceAsksForOneResync)
{
    VLK4TrackLogWatch log(kGroup);
    PrepareDirect(true);
    Queue(0);
    Finish(0, 500);
    EXPECT_EQ(1, log.Count("VLK4AudioTrack::SlotDone() slot 0  sync error 500", 4));
    Queue(1);
    Queue(2);
    ASSERT_EQ(3u, mBlock.resyncs.size());
    EXPECT_EQ((std::vector<bool>{false, true, false}), mBlock.resyncs);
    VLK4AudioTrackStatus status{};
    ASSERT_EQ(2, mTrack.GetAudioTrackStatus(status));
    EXPECT_EQ(0u, status.resyncCount);
    // The slot that re-aligned the ring ran: the resync counts. A drift at the tolerance is no error.
    Finish(1, 0);
    Finish(2, 480);
    ASSERT_EQ(2, mTrack.GetAudioTrackStatus(status));
    EXPECT_EQ(1u, status.resyncCount);
    EXPECT_EQ(1, log.Count("VLK4AudioTrack::SlotDone() slot", 4));
    VLK4SequencerData data = VLK4SlotData(3);
    VLK4SequencerTrackData trackData{};
    ASSERT_EQ(2, mTrack.SequenceState(&data, &trackData));
    EXPECT_EQ(1u, trackData.dropCount);
    // Another drift asks again, and the next slot carries it.
    Queue(3);
    Finish(3, -481);
    Queue(0);
    EXPECT_TRUE(mBlock.resyncs.back());
}

TEST_F(VLK4AudioTrackTest, TheResyncCountersFallBackWhileNotRunning)
{
    PrepareDirect(true);
    Queue(0);
    Finish(0, 500);
    // Not running: the request is dropped, and the next running slot carries nothing.
    Queue(1, 0);
    Queue(2);
    EXPECT_EQ((std::vector<bool>{false, false, false}), mBlock.resyncs);
    Finish(1, 900, 0);
    Queue(3);
    EXPECT_FALSE(mBlock.resyncs.back());
}

TEST_F(VLK4AudioTrackTest, AFlushNumbersOnFromTheNewTransferSlot)
{
    VLK4TrackLogWatch log(kGroup);
    PrepareDirect(false);
    std::vector<uint8_t> host = Bytes(6400, 70);
    for (unsigned i = 0; i < 10; i++)
    {
        VLK4AudioTrackTransfer transfer(host.data(), 6400, 6400);
        ASSERT_EQ(2, mTrack.TransferAudioBuffer(transfer));
        ASSERT_EQ(i, transfer.bufferNumber);
        Queue(i % 4);
        Finish(i % 4, 0);
    }
    VLK4SequencerData data = VLK4SlotData(2);
    data.flushSlot = 0;
    ASSERT_EQ(2, mTrack.Flush(&data));
    EXPECT_EQ(1, log.Count("VLK4AudioTrack::Flush() Flush  current 2  flush 0  dma 1", 6));
    VLK4AudioTrackTransfer transfer(host.data(), 6400, 6400);
    ASSERT_EQ(2, mTrack.TransferAudioBuffer(transfer));
    EXPECT_EQ(13u, transfer.bufferNumber);
    VLK4AudioTrackBufferStatus status{};
    EXPECT_EQ(2, mTrack.GetAudioBufferStatus(13, status));
    EXPECT_EQ(16000u, status.samplePosition);
}

TEST_F(VLK4AudioTrackTest, APrepareWithoutBlocksFailsShowingAnEmptyRing)
{
    VLK4TrackLogWatch log(kGroup);
    VLK4AudioTrack track;
    ASSERT_EQ(2, track.Initialize(&mDevice));
    EXPECT_EQ(-2, track.Prepare(VLK4_SequencerMode_ValidWait, 4, 30000, 1001, nullptr));
    EXPECT_EQ(
        1,
        log.Count("VLK4AudioTrack::Prepare() prepare failed  ring size 0  sample size 0  num streams 0", 3));
    VLK4AudioTrackStatus status{};
    EXPECT_EQ(-2, track.GetAudioTrackStatus(status));
    VLK4AudioTrackTransfer transfer;
    EXPECT_EQ(-2, track.TransferAudioBuffer(transfer));
}

TEST_F(VLK4AudioTrackTest, APlaybackTransferLargerThanTheRingIsRefused)
{
    PrepareDirect(false);
    const std::vector<uint8_t> marker(kRingSize, 0x33);
    ASSERT_TRUE(Board().CardMemory().Write(kRing, marker.data(), marker.size()));
    std::vector<uint8_t> host = Bytes(20000, 80);
    VLK4AudioTrackTransfer tooLarge(host.data(), 20000, kRingSize + 4);
    EXPECT_EQ(-11, mTrack.TransferAudioBuffer(tooLarge));
    EXPECT_EQ(0u, mTrack.TaskValid(0));
    EXPECT_EQ(marker, Card(kRing, kRingSize));
    // A whole ring fits, from the same slot.
    VLK4AudioTrackTransfer whole(host.data(), 20000, kRingSize);
    ASSERT_EQ(2, mTrack.TransferAudioBuffer(whole));
    EXPECT_EQ(0u, whole.bufferNumber);
    EXPECT_EQ(std::vector<uint8_t>(host.begin(), host.begin() + kRingSize), Card(kRing, kRingSize));
}

TEST_F(VLK4AudioTrackTest, NumbersNameTheirSlotsAfterANewPrepare)
{
    PrepareDirect(true);
    for (unsigned slot = 0; slot < 3; slot++)
    {
        Queue(slot);
    }
    ASSERT_EQ(2, mTrack.Release());
    ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 4, 30000, 1001, nullptr));
    Queue(0);
    VLK4AudioTrackBufferStatus status{};
    ASSERT_EQ(2, mTrack.GetAudioBufferStatus(4, status));
    EXPECT_EQ(4u, status.bufferNumber);
    // Numbers and sample positions go on: 1601 + 1602 + 1601 samples before it.
    EXPECT_EQ(4804u, status.samplePosition);
    EXPECT_EQ(1602u, status.sampleCount);
    Queue(1);
    ASSERT_EQ(2, mTrack.GetAudioBufferStatus(5, status));
}

TEST_F(VLK4AudioTrackTest, AFlushKeepsCapturedAudioTheHostHasNotRead)
{
    PrepareDirect(true);
    for (unsigned slot = 0; slot < 4; slot++)
    {
        Queue(slot);
    }
    Finish(0, 0);
    Finish(1, 0);
    VLK4SequencerData data = VLK4SlotData(2);
    data.flushSlot = 3;
    ASSERT_EQ(2, mTrack.Flush(&data));
    EXPECT_EQ(0u, mTrack.TaskValid(0));
    EXPECT_EQ(0u, mTrack.TaskValid(1));
    EXPECT_EQ(2, mTrack.WaitForAudioBuffer(0));
    std::vector<uint8_t> host(8192, 0);
    VLK4AudioTrackTransfer transfer(host.data(), 8192, 0);
    ASSERT_EQ(2, mTrack.TransferAudioBuffer(transfer));
    EXPECT_EQ(0u, transfer.bufferNumber);
    EXPECT_FALSE(transfer.bufferStatus.flushed);
}

} // namespace

namespace
{

// At 30 frames a second each frame carries 1600 samples: 6400 bytes of the ring a tick.
constexpr uint32_t kBigRing = 65536;
constexpr uint32_t kFrameBytes = 6400;

TEST_F(VLK4AudioTrackTest, ADriftOnTheBoardIsResyncedOnceThroughTheSequencer)
{
    mBigBlock = std::make_unique<VLK4TestAudioBlock>(kPositionRegister, kRing, kBigRing, kSampleSize);
    mRingHardware =
        std::make_unique<VLK4AudioRingHardware>(Board(), kPositionRegister, kBigRing, kFrameBytes);
    VLK4TestAudioBlock& block = *mBigBlock;
    VLK4AudioRingHardware& hardware = *mRingHardware;
    VLK4TrackLogWatch log(kGroup);
    ASSERT_EQ(2, mTrack.AddWidget(&block));
    ASSERT_EQ(2, mTrack.SetTrackAdvance(1));
    ASSERT_EQ(2, mSequencer.SetClockRate(30, 1));
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.AddTrack(&mTrack));
    ASSERT_EQ(2, mSequencer.Prepare());

    std::vector<uint8_t> host = Bytes(kFrameBytes, 90);
    unsigned transferred = 0;
    auto transferFree = [&]
    {
        unsigned samples = 0;
        ASSERT_EQ(2, mTrack.GetSamplesForNextTransfer(samples));
        ASSERT_EQ(1600u, samples);
        VLK4AudioTrackTransfer transfer(host.data(), kFrameBytes, samples * kSampleSize);
        HoldClock();
        const EKVStatus result = mTrack.TransferAudioBuffer(transfer);
        LetClockRun();
        if (result == 2)
        {
            EXPECT_EQ(transferred, transfer.bufferNumber);
            EXPECT_EQ(uint64_t{1600} * transferred, transfer.samplePosition);
            transferred++;
        }
    };
    for (int slot = 0; slot < 4; slot++)
    {
        transferFree();
    }
    ASSERT_EQ(4u, transferred);
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 1; tick <= 14; tick++)
    {
        SCOPED_TRACE("tick " + std::to_string(tick));
        if (tick == 4)
        {
            // 500 samples ahead: beyond the 480 of the default 10 ms.
            hardware.InjectDrift(500 * kSampleSize);
        }
        Tick();
        transferFree();
        WaitForFreshPass();
    }
    VLK4AudioTrackStatus status{};
    ASSERT_EQ(2, mTrack.GetAudioTrackStatus(status));
    EXPECT_EQ(1u, status.resyncCount);
    EXPECT_GE(transferred, 12u);
    EXPECT_GE(log.Count("VLK4AudioTrack::SlotDone() slot", 4), 1);
    EXPECT_EQ(0, log.Count("VLK4AudioTrack::TransferAudioBuffer() frame dma failed", 3));
    mSequencer.Release();
    // One queued slot carried the resync; the first slot after the prepare anchored the ring by itself.
    EXPECT_EQ(1, std::count(block.resyncs.begin(), block.resyncs.end(), true));
}

} // namespace

namespace
{

// A flush while a playback transfer's DMA runs: the transfer still finishes the slot it claimed, and the
// transfer index stays where the flush put it.
TEST_F(VLK4AudioTrackTest, AFlushDuringATransferLeavesTheIndexWhereTheFlushPutIt)
{
    mDmaHold = std::make_unique<VLK4DmaHold>(Board());
    PrepareDirect(false);
    std::vector<uint8_t> host = Bytes(6400, 100);
    for (int i = 0; i < 2; i++)
    {
        VLK4AudioTrackTransfer transfer(host.data(), 6400, 6400);
        ASSERT_EQ(2, mTrack.TransferAudioBuffer(transfer));
    }
    mDmaHold->HoldNext();
    VLK4AudioTrackTransfer held(host.data(), 6400, 6400);
    EKVStatus heldResult = 0;
    std::thread transfer([&] { heldResult = mTrack.TransferAudioBuffer(held); });
    ASSERT_TRUE(mDmaHold->WaitUntilHeld());
    VLK4SequencerData data = VLK4SlotData(3);
    data.flushSlot = 0;
    ASSERT_EQ(2, mTrack.Flush(&data));
    mDmaHold->Let();
    transfer.join();

    EXPECT_EQ(2, heldResult);
    EXPECT_EQ(2u, held.bufferNumber);
    EXPECT_TRUE(held.bufferStatus.transferDone);
    EXPECT_EQ(0u, mTrack.TaskValid(1));
    EXPECT_EQ(1u, mTrack.TaskValid(2));
    // The next transfer fills slot 1 again, numbered one lap on from the flush.
    VLK4AudioTrackTransfer next(host.data(), 6400, 6400);
    ASSERT_EQ(2, mTrack.TransferAudioBuffer(next));
    EXPECT_EQ(5u, next.bufferNumber);
}

} // namespace

namespace
{

TEST_F(VLK4AudioTrackTest, WithTransferModeOffTheSequencerNumbersThePlayedAudio)
{
    ASSERT_EQ(2, mTrack.SetTransferMode(false));
    PrepareDirect(false);
    EXPECT_EQ(unsigned{VLK4_SequencerTrackFlag_Write}, mTrack.GetTrackFlags());
    // Unlike the video track's, an all-ones request is looked up: slot 3 has no number yet.
    VLK4AudioTrackBufferStatus status{};
    EXPECT_EQ(2, mTrack.GetAudioBufferStatus(0xFFFFFFFFu, status));
    for (unsigned slot = 0; slot < 4; slot++)
    {
        EXPECT_EQ(1u, mTrack.TaskValid(slot));
    }
    EXPECT_EQ(0u, mTrack.TaskValid(4));
    Queue(0);
    Queue(1);
    ASSERT_EQ(2, mTrack.GetAudioBufferStatus(1, status));
    EXPECT_EQ(1601u, status.samplePosition);
    EXPECT_EQ(1602u, status.sampleCount);
    // The ring offset of the second frame went into its tasks.
    EXPECT_EQ(1601u * kSampleSize, mTasks[1][0].value);
    std::vector<uint8_t> host = Bytes(6400, 1);
    VLK4AudioTrackTransfer transfer(host.data(), 6400, 6400);
    EXPECT_EQ(-2, mTrack.TransferAudioBuffer(transfer));
    EXPECT_EQ(-2, mTrack.WaitForAudioBuffer(0));
}

// A track prepared with no slots (a client preparing it by hand) has no slot to serve: every client call
// is refused rather than reaching for a slot that is not there.
TEST_F(VLK4AudioTrackTest, ATrackWithNoSlotsRefusesEveryClientCall)
{
    HoldClock();
    ASSERT_EQ(2, mTrack.AddWidget(&mBlock));
    for (bool capture : {false, true})
    {
        SCOPED_TRACE(capture ? "capture" : "playback");
        ASSERT_EQ(2, mTrack.SetCaptureMode(capture));
        ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, 0, 30000, 1001, nullptr));
        unsigned first = 0, firstSize = 0, second = 0, secondSize = 0;
        EXPECT_EQ(-2, mTrack.NextAudioBufferDeviceAddress(first, firstSize, second, secondSize));
        std::vector<uint8_t> audio(6400);
        VLK4AudioTrackTransfer transfer(audio.data(), 6400, 6400);
        EXPECT_EQ(-2, mTrack.TransferAudioBuffer(transfer));
        EXPECT_EQ(-2, mTrack.WaitForAudioBuffer(0));
        VLK4AudioTrackBufferStatus buffer{};
        EXPECT_EQ(-2, mTrack.GetAudioBufferStatus(0, buffer));
        VLK4AudioTrackStatus status{};
        EXPECT_EQ(-2, mTrack.GetAudioTrackStatus(status));
        ASSERT_EQ(2, mTrack.Release());
    }
}

} // namespace
