// The ProRes encoder track with the simulated Pemto's own encoder block: the block's register tasks run by
// the driver's register-sequence engine on the board's manual clock, each slot's coded size read back from
// the block's status word.

#include "vlk4/sequencer/VLK4ProResEncoderTrack.h"

#include "platform/sim/peers/SimProResCodecPeer.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "vlk4/common/VLK4ProResCodecConfiguration.h"
#include "vlk4/sequencer/VLK4FrameTrackBufferStatus.h"
#include "vlk4/widgets/VLK4ProResEncoderWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace
{

constexpr uint32_t kEncoder = SimProResCodecPeer::cEncoderBase;
constexpr uint32_t kBase = 0x01000000;
constexpr uint32_t kBufferSize = 0x1000;

class VLK4ProResEncoderTrackTest : public VLK4SequencerFixture
{
protected:
    void SetUp() override
    {
        VLK4SequencerFixture::SetUp();
        mBlock = dynamic_cast<VLK4ProResEncoderWidget*>(mDevice.GetWidget(VLK4_WidgetType_ProResEncoder, 0));
        ASSERT_NE(nullptr, mBlock);
        ASSERT_EQ(2, mTrack.Initialize(&mDevice));
    }

    void TearDown() override
    {
        mSequencer.Release();
        mTrack.Release();
        VLK4SequencerFixture::TearDown();
    }

    VLK4ProResEncoderWidget* mBlock = nullptr;
    VLK4ProResEncoderTrack mTrack;
    // The frame addresses the engine wrote, in order; the board's write hook fills it until the device
    // is closed.
    std::mutex mLock;
    std::vector<uint32_t> mAddresses;
};

TEST_F(VLK4ProResEncoderTrackTest, TheEngineWritesEachSlotsAddressAndTheSlotTakesTheCodedSize)
{
    VLK4ProResCodecConfiguration codec(VLK4_VideoFormat_1920x1080p_2500, VLK4_ProResQuality_HQ);
    codec.SetFrameBufferBaseAddress(kBase);
    codec.SetFrameBufferSize(kBufferSize);
    ASSERT_EQ(2, mBlock->SetConfiguration(&codec));

    // The encoder's side: every frame codes to 1000 bytes, with flags in the status word's bits above
    // the size; the addresses it is pointed at are kept.
    SimProResCodecPeer::SetEncodeStatus(Board().Registers(), 0xFF800000u | 1000);
    Board().Registers().SetWriteHook(kEncoder + 2, 1,
                                     [this](uint32_t reg, uint32_t address)
                                     {
                                         Board().Registers().Poke(reg, address);
                                         std::lock_guard<std::mutex> hold(mLock);
                                         mAddresses.push_back(address);
                                     });

    ASSERT_EQ(2, mTrack.AddWidget(mBlock));
    ASSERT_EQ(2u, mTrack.NumTasksRequired());
    ASSERT_EQ(2, mSequencer.SetQueueSize(4));
    ASSERT_EQ(2, mSequencer.AddTrack(&mTrack));
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    bool ready = false;
    for (int tick = 1; tick <= 8 && !ready; tick++)
    {
        Tick();
        ready = mTrack.WaitForTrackBuffer(0) == 2;
    }
    ASSERT_TRUE(ready) << "slot 0 never came back to the host";
    for (uint32_t number = 0; number < 4; number++)
    {
        VLK4FrameTrackBufferStatus status{};
        ASSERT_EQ(2, mTrack.GetTrackBufferStatus(number, status)) << number;
        EXPECT_EQ(kBase + number * kBufferSize, status.deviceAddress);
    }
    unsigned size1 = 0;
    unsigned size2 = 7;
    ASSERT_EQ(2, mTrack.NextTrackBufferDataSize(size1, size2));
    EXPECT_EQ(1000u, size1);
    EXPECT_EQ(0u, size2);
    std::lock_guard<std::mutex> hold(mLock);
    ASSERT_GE(mAddresses.size(), 2u);
    EXPECT_EQ(kBase, mAddresses[0]);
    EXPECT_EQ(kBase + kBufferSize, mAddresses[1]);
}

} // namespace
