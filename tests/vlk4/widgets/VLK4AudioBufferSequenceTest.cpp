// The audio buffer block's capture tasks run by the driver's register-sequence engine: a simulated Pemto
// on a manual clock, whose audio engine moves its capture write head one 64-byte sample instant per tick of
// device time (48 kHz), the program's sequencer clocked by the output frame interrupt at 25 frames a
// second, and the audio track serving the Pemto's own audio buffer block.

#include "vlk4/widgets/VLK4AudioBufferWidget.h"

#include "platform/sim/peers/SimAudioBufferPeer.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/sequencer/VLK4TrackLogWatch.h"
#include "vlk4/sequencer/VLK4AudioTrack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace
{

// 25 frames a second of 48 kHz audio: 1920 sample instants of 64 bytes (16 channels of 32-bit samples) a
// frame, 122880 bytes or 120 bursts of 1024. The ring holds 16 frames: 1920 bursts, a wrap count of 1919.
constexpr uint32_t cFrameBursts = 120;
constexpr uint32_t cRingBursts = 16 * cFrameBursts;
constexpr uint32_t cCaptureAddress = 0x100000;
// The offset found when the sequence is prepared: 8 bursts (0x2000 bytes) into the ring.
constexpr uint32_t cSavedBursts = 8;
constexpr int32_t cTrackGroup = 52;
constexpr int32_t cWarning = 4;

class VLK4AudioBufferSequenceTest : public VLK4SequencerFixture
{
protected:
    VLK4AudioBufferSequenceTest() : VLK4SequencerFixture("AudioBufferTasks") {}

    void SetUp() override
    {
        VLK4SequencerFixture::SetUp();
        mpBlock = dynamic_cast<VLK4AudioBufferWidget*>(mDevice.GetWidget(VLK4_WidgetType_AudioBuffer, 0));
        ASSERT_NE(nullptr, mpBlock);
        ASSERT_EQ(2, mTrack.Initialize(&mDevice));
        mBase = SimAudioBufferPeer::Base("Pemto");
        ASSERT_NE(0u, mBase);
    }

    void TearDown() override
    {
        mSequencer.Release();
        mTrack.Release();
        VLK4SequencerFixture::TearDown();
    }

    uint32_t Word(uint32_t word) { return Board().Registers().Peek(mBase + word); }

    // The values written to the capture write offset, in order.
    std::vector<uint32_t> OffsetWrites()
    {
        std::lock_guard<std::mutex> hold(mWritesLock);
        return mOffsetWrites;
    }

    uint32_t ResyncCount()
    {
        VLK4AudioTrackStatus status{};
        EXPECT_EQ(2, mTrack.GetAudioTrackStatus(status));
        return status.resyncCount;
    }

    VLK4AudioBufferWidget* mpBlock = nullptr;
    uint32_t mBase = 0;
    std::mutex mWritesLock;
    std::vector<uint32_t> mOffsetWrites;
    VLK4AudioTrack mTrack;
};

TEST_F(VLK4AudioBufferSequenceTest, CaptureTasksPlaceStartAndFollowTheHeadOnTheBoard)
{
    SimRegisterSpace& registers = Board().Registers();
    registers.Poke(mBase + 1, cCaptureAddress);
    registers.Poke(mBase + 2, cSavedBursts);
    registers.Poke(mBase + 3, cRingBursts - 1);
    // The capture write offset is plain storage: log what reaches it.
    registers.SetWriteHook(mBase + 2, 1,
                           [this](uint32_t reg, uint32_t value)
                           {
                               std::lock_guard<std::mutex> hold(mWritesLock);
                               mOffsetWrites.push_back(value);
                               Board().Registers().Poke(reg, value);
                           });
    VLK4TrackLogWatch log(cTrackGroup);

    Board().SequenceClock().SetRate(25, 1);
    ASSERT_EQ(2, mTrack.SetCaptureMode(true));
    ASSERT_EQ(2, mTrack.SetTransferMode(false));
    ASSERT_EQ(2, mTrack.SetTrackAdvance(1));
    ASSERT_EQ(2, mTrack.AddWidget(mpBlock));
    ASSERT_EQ(4u, mTrack.NumTasksRequired());
    ASSERT_EQ(2, mSequencer.SetClockRate(25, 1));
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.AddTrack(&mTrack));
    ASSERT_EQ(2, mSequencer.Prepare());
    EXPECT_EQ(0u, Word(0) & 1) << "preparing stops capture";
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());

    for (int tick = 1; tick <= 8; tick++)
    {
        SCOPED_TRACE("tick " + std::to_string(tick));
        Tick();
    }
    // The slot that started the run placed the engine once, at that slot's position plus the saved offset:
    // a whole number of frames past 8 bursts. Capture runs, and with device time moving one frame a tick
    // every slot found the head where its position put it: no drift, no resync.
    EXPECT_EQ(1u, Word(0) & 1);
    const std::vector<uint32_t> placed = OffsetWrites();
    ASSERT_EQ(1u, placed.size());
    EXPECT_LT(placed[0], cRingBursts);
    EXPECT_EQ(0u, (placed[0] + cRingBursts - cSavedBursts) % cFrameBursts) << placed[0];
    EXPECT_EQ(0u, ResyncCount());

    // The engine jumps 777 sample instants ahead: the next slots read a head 777 x 64 bytes past where
    // they expect it, a drift of -777 samples, beyond the 480 of the default 10 ms. One slot is marked to
    // resynchronise, and its placement runs while capture runs: the slot's position plus the saved
    // offset, again a whole number of frames past 8 bursts.
    Board().Clock().Advance(777);
    // The slot that finds the drift asks; a slot queued after it carries the resynchronisation and is done
    // a pipeline later: eight ticks leave room for all of it.
    for (int tick = 9; tick <= 16; tick++)
    {
        SCOPED_TRACE("tick " + std::to_string(tick));
        Tick();
    }
    int reported = 0;
    for (unsigned slot = 0; slot < 4; slot++)
    {
        reported += log.Count("VLK4AudioTrack::SlotDone() slot " + std::to_string(slot) + "  sync error -777",
                              cWarning);
    }
    EXPECT_GE(reported, 1);
    EXPECT_GE(ResyncCount(), 1u);
    const std::vector<uint32_t> replaced = OffsetWrites();
    ASSERT_GE(replaced.size(), 2u);
    for (uint32_t value : replaced)
    {
        EXPECT_EQ(0u, (value + cRingBursts - cSavedBursts) % cFrameBursts) << value;
    }
    EXPECT_EQ(1u, Word(0) & 1);

    // Releasing stops capture and puts back the offset found when preparing.
    mSequencer.Release();
    mTrack.Release();
    EXPECT_EQ(0u, Word(0) & 1);
    EXPECT_EQ(cSavedBursts, Word(2));
}

} // namespace
