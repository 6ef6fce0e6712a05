// A capture frame-buffer channel driven frame by frame by a register sequence: the driver's sequence
// engine, clocked by the output frame interrupt of a simulated Pemto on a manual clock, runs the tasks that
// the channel writes for each slot. The Pemto places capture channel 0 at register 512 with its virtual
// registers at 0x8000000 + 256.

#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"

#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace
{

constexpr uint32_t kChannel = 512;
constexpr uint32_t kFrameNumber = 0x8000000 + 256 + 10;
constexpr uint32_t kBase = 0x20000000;
constexpr uint32_t kSize = 0x600000;
// 1080i fields interleave: field 2 starts one 5120-byte line into the frame.
constexpr uint32_t kLineBytes = 5120;

class VLK4FrameBufferSequenceTest : public VLK4SequencerFixture
{
protected:
    VLK4FrameBufferSequenceTest() : VLK4SequencerFixture("FrameBufferSequenceTest") {}

    void SetUp() override
    {
        VLK4SequencerFixture::SetUp();
        mChannel = dynamic_cast<VLK4FrameBufferCaptureWidget*>(
            mDevice.GetWidget(VLK4_WidgetType_FrameBufferCapture, 0));
        ASSERT_NE(nullptr, mChannel);
        VLK4FrameBufferConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997,
                                                   VLK4_PixelFormat_YCbCr10);
        configuration.SetFrameBufferBaseAddress(kBase);
        configuration.SetFrameBufferSize(kSize);
        ASSERT_EQ(2, mChannel->SetFrameBufferConfiguration(&configuration));
    }

    // Every write of the field-1 address register: the tick it happened in and the value.
    void RecordFieldWrites()
    {
        Board().Registers().SetWriteHook(kChannel + 2, 2,
                                         [this](uint32_t reg, uint32_t value)
                                         {
                                             std::lock_guard<std::mutex> hold(mWritesLock);
                                             if (reg == kChannel + 2)
                                             {
                                                 mWrites.push_back({Board().SequenceClock().Ticks(), value});
                                             }
                                             Board().Registers().Poke(reg, value);
                                         });
    }

    std::vector<std::pair<uint64_t, uint32_t>> Writes()
    {
        std::lock_guard<std::mutex> hold(mWritesLock);
        return mWrites;
    }

    VLK4FrameBufferCaptureWidget* mChannel = nullptr;
    std::mutex mWritesLock;
    std::vector<std::pair<uint64_t, uint32_t>> mWrites;
};

TEST_F(VLK4FrameBufferSequenceTest, EachTickPointsTheChannelAtTheNextQueuedFrameAndNumbersIt)
{
    ASSERT_EQ(2, mChannel->PrepareSequence(true, true));
    // Capturing, on frame syncs.
    EXPECT_EQ(1u, Board().Registers().Peek(kChannel + 10) & 3);
    EXPECT_EQ(0u, (Board().Registers().Peek(kChannel + 10) >> 20) & 3);

    unsigned tasks = 0;
    ASSERT_EQ(2, mChannel->GetSequenceNumTasks(tasks));
    unsigned depth = 0;
    ASSERT_EQ(2, mChannel->GetSequencePipelineDepth(0, depth));
    // The track queues frame k as its k-th slot; the channel's tasks run at stage 1.
    mWriter.tasks = tasks;
    mWriter.depth = depth;
    mWriter.flags = VLK4_SequencerTrackFlag_Write;
    mWriter.taskWrite = true;
    VLK4FrameBufferCaptureWidget* channel = mChannel;
    mWriter.write = [channel](unsigned, unsigned written, _VLK4RegSequenceTask* run)
    {
        unsigned address = 0;
        unsigned size = 0;
        EXPECT_EQ(2, channel->WriteSequenceTasks(written, 0, address, size, run));
        EXPECT_EQ(kBase + written * kSize, address);
    };
    ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
    RecordFieldWrites();
    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    // Nothing runs before the sequence starts.
    EXPECT_TRUE(Writes().empty());
    ASSERT_EQ(2, mSequencer.Start());

    // After each tick the channel holds the frame queued for it and the saved number says which.
    std::vector<uint32_t> numbers;
    for (int tick = 1; tick <= 12; tick++)
    {
        SCOPED_TRACE("tick " + std::to_string(tick));
        Tick();
        numbers.push_back(Virtual(kFrameNumber));
        const uint32_t frame = numbers.back();
        EXPECT_EQ(kBase + frame * kSize, Board().Registers().Peek(kChannel + 2));
        EXPECT_EQ(kBase + frame * kSize + kLineBytes, Board().Registers().Peek(kChannel + 3));
    }
    // One frame a tick, in the order queued.
    const std::vector<std::pair<uint64_t, uint32_t>> writes = Writes();
    ASSERT_GE(writes.size(), 10u);
    // The first slot enters the one-stage pipeline at the first tick, where the tasks of stage 1 run.
    const uint64_t first = 1;
    for (size_t k = 0; k < writes.size(); k++)
    {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_EQ(first + k, writes[k].first);
        EXPECT_EQ(kBase + static_cast<uint32_t>(k) * kSize, writes[k].second);
    }
    // Before the first frame's tick the channel still holds frame 0 of the preset.
    for (size_t i = 0; i < numbers.size(); i++)
    {
        const uint64_t tick = i + 1;
        EXPECT_EQ(tick >= first ? static_cast<uint32_t>(tick - first) : 0u, numbers[i]) << "tick " << tick;
    }
    EXPECT_EQ(static_cast<uint32_t>(writes.size() - 1), numbers.back());

    mSequencer.Release();
    ASSERT_EQ(2, mChannel->ReleaseSequence(true, true));
    EXPECT_EQ(2u, Board().Registers().Peek(kChannel + 10) & 3);
}

} // namespace
