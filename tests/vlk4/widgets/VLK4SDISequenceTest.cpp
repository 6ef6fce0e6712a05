// The third-generation SDI blocks' register tasks run by the driver's register-sequence engine: a simulated
// Trivak Ultra on a manual clock, the program's sequencer clocked by the output frame interrupt, and two
// small tracks that hand their slots' tasks to the blocks.

#include "vlk4/widgets/VLK4SDIInputV3Widget.h"
#include "vlk4/widgets/VLK4SDIOutputV3Widget.h"

#include "platform/sim/peers/SimSDIReceiverPeer.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace
{

// A read track that gives each finished slot's read-backs to the block and keeps what it filled in.
class TimeCodeReader : public VLK4TestTrack
{
public:
    explicit TimeCodeReader(VLK4SDIInputV3Widget* block)
        : VLK4TestTrack(VLK4_SequencerTrackType_TimeCodeRead, 0x31), mpBlock(block)
    {
    }

    EKVStatus TaskRead(unsigned slot, _VLK4RegSequenceTask* run) override
    {
        VLK4TimeCodeReadTrackData data;
        const EKVStatus status = mpBlock->ReadSequenceTasks(false, true, 0, slot, advance, run, &data);
        std::lock_guard<std::mutex> hold(mReadLock);
        mRead.push_back(data);
        return status;
    }

    std::vector<VLK4TimeCodeReadTrackData> Read()
    {
        std::lock_guard<std::mutex> hold(mReadLock);
        return mRead;
    }

private:
    VLK4SDIInputV3Widget* mpBlock;
    std::mutex mReadLock;
    std::vector<VLK4TimeCodeReadTrackData> mRead;
};

class VLK4SDISequenceTest : public ::testing::Test
{
protected:
    static constexpr unsigned cAdvance = 1;

    VLK4SDISequenceTest() : mBoard("TrivakUltra"), mSequencer("SDITimeCode") {}

    void SetUp() override
    {
        DeviceInformationType info = mBoard.Device();
        info.deviceType = VLK4_DeviceType_TrivakUltra;
        ASSERT_EQ(2, mDevice.Initialize(info));
        ASSERT_EQ(2, mDevice.Open());
        mpInput = dynamic_cast<VLK4SDIInputV3Widget*>(mDevice.GetWidget(VLK4_WidgetType_SDIInput, 0));
        mpOutput = dynamic_cast<VLK4SDIOutputV3Widget*>(mDevice.GetWidget(VLK4_WidgetType_SDIOutput, 0));
        ASSERT_NE(nullptr, mpInput);
        ASSERT_NE(nullptr, mpOutput);
        mpPeer = SimSDIReceiverPeer::Find(mBoard.Hardware().Registers(), 0);
        ASSERT_NE(nullptr, mpPeer);
        ASSERT_EQ(2, mSequencer.Initialize(&mDevice));
        ASSERT_EQ(2, mSequencer.SetClockSource(VLK4_InterruptSource_VideoOutput));
    }

    void TearDown() override
    {
        mSequencer.Release();
        mDevice.Close();
    }

    SimPCIFunction& Board() { return mBoard.Hardware(); }

    // One tick taken in (VLK4TickAndTakeIn), with the receiver holding the tick's own timecode while it runs.
    void Tick()
    {
        const uint64_t tick = Board().SequenceClock().Ticks() + 1;
        SimSDIReceiverPeer::Signal signal = mpPeer->GetSignal();
        signal.timeCodeLow = 0xB000u + static_cast<uint32_t>(tick);
        signal.timeCodeHigh = 0xE000u + static_cast<uint32_t>(tick);
        signal.timeCodePresentSelect = tick % 2 == 1;
        mpPeer->SetSignal(signal);
        VLK4TickAndTakeIn(mSequencer, Board());
    }

    VLK4SimulatedBoard mBoard;
    VLK4TrivakUltraDevice mDevice;
    VLK4SDIInputV3Widget* mpInput = nullptr;
    VLK4SDIOutputV3Widget* mpOutput = nullptr;
    std::shared_ptr<SimSDIReceiverPeer> mpPeer;
    VLK4TestTrack mWriter{VLK4_SequencerTrackType_TimeCodeWrite, 0x30};
    std::unique_ptr<TimeCodeReader> mpReader;
    VLK4Sequencer mSequencer;
    std::mutex mWritesLock;
    // Tick and value of every write of the output's two timecode words.
    std::map<uint32_t, std::vector<std::pair<uint64_t, uint32_t>>> mWrites;
};

TEST_F(VLK4SDISequenceTest, TimecodeIsWrittenAheadAndReadAtTheSlotsTick)
{
    SimSDIReceiverPeer::Signal signal;
    signal.locked = true;
    mpPeer->SetSignal(signal);

    unsigned depth = 0;
    unsigned count = 0;
    ASSERT_EQ(2, mpOutput->PrepareSequence(true, false, 0, true));
    ASSERT_EQ(2, mpOutput->GetSequencePipelineDepth(true, false, 8, cAdvance, depth));
    ASSERT_EQ(2, mpOutput->GetSequenceNumTasks(true, false, 8, count));
    mWriter.tasks = count;
    mWriter.depth = depth;
    mWriter.advance = cAdvance;
    mWriter.flags = VLK4_SequencerTrackFlag_Write;
    mWriter.taskWrite = true;
    mWriter.slotValid = true;
    mWriter.slotDone = true;
    mWriter.seqState = true;
    VLK4SDIOutputV3Widget* output = mpOutput;
    // The n-th slot written carries 0xC000 + n and 0xD000 + n.
    mWriter.write = [output](unsigned slot, unsigned written, _VLK4RegSequenceTask* run)
    {
        VLK4TimeCodeWriteTrackData data;
        data.mTimeCodeLow = 0xC000 + written;
        data.mTimeCodeHigh = 0xD000 + written;
        output->WriteSequenceTasks(true, false, 8, slot, cAdvance, run, &data);
    };

    mpReader = std::make_unique<TimeCodeReader>(mpInput);
    ASSERT_EQ(2, mpInput->PrepareSequence(false, true, 0, true));
    ASSERT_EQ(2, mpInput->GetSequencePipelineDepth(false, true, 8, cAdvance, depth));
    ASSERT_EQ(2, mpInput->GetSequenceNumTasks(false, true, 8, count));
    mpReader->tasks = count;
    mpReader->depth = depth;
    mpReader->advance = cAdvance;
    mpReader->flags = VLK4_SequencerTrackFlag_Read | VLK4_SequencerTrackFlag_Transfer;
    mpReader->taskInit = true;
    mpReader->taskRead = true;
    VLK4SDIInputV3Widget* input = mpInput;
    mpReader->init = [input](unsigned slot, _VLK4RegSequenceTask* run)
    { input->InitializeSequenceTasks(false, true, 8, slot, cAdvance, run); };
    ASSERT_EQ(2, mSequencer.AddTrack(&mWriter));
    ASSERT_EQ(2, mSequencer.AddTrack(mpReader.get()));

    const uint32_t low = 0x200 + 33;
    const uint32_t high = 0x200 + 34;
    for (uint32_t reg : {low, high})
    {
        Board().Registers().SetWriteHook(
            reg, 1,
            [this](uint32_t written, uint32_t value)
            {
                std::lock_guard<std::mutex> hold(mWritesLock);
                mWrites[written].push_back({Board().SequenceClock().Ticks(), value});
                Board().Registers().Poke(written, value);
            });
    }

    ASSERT_EQ(2, mSequencer.Prepare());
    VLK4WaitForFreshPass(mSequencer);
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 1; tick <= 8; tick++)
    {
        SCOPED_TRACE("tick " + std::to_string(tick));
        Tick();
    }

    // With an advance of one frame the pipeline is two deep: the sequence runs from tick 3, slot n being
    // current at tick 3 + n. The timecode of slot n reaches the transmitter when the slot enters the
    // pipeline, at stage 2: tick 1 + n, two frames ahead of the frame it belongs to.
    std::lock_guard<std::mutex> hold(mWritesLock);
    for (uint32_t n = 0; n < 6; n++)
    {
        SCOPED_TRACE("slot " + std::to_string(n));
        uint64_t lowTick = 0;
        uint64_t highTick = 0;
        for (const auto& write : mWrites[low])
        {
            if (write.second == 0xC000 + n && lowTick == 0)
            {
                lowTick = write.first;
            }
        }
        for (const auto& write : mWrites[high])
        {
            if (write.second == 0xD000 + n && highTick == 0)
            {
                highTick = write.first;
            }
        }
        EXPECT_EQ(1 + n, lowTick);
        EXPECT_EQ(1 + n, highTick);
    }

    // The receiver's words are read at stage 0, the slot's own tick: slot n sees tick 3 + n's timecode,
    // and the flag follows the selected timecode's presence.
    const std::vector<VLK4TimeCodeReadTrackData> read = mpReader->Read();
    ASSERT_GE(read.size(), 4u);
    for (size_t n = 0; n < read.size(); n++)
    {
        SCOPED_TRACE("read " + std::to_string(n));
        const uint32_t tick = 3 + static_cast<uint32_t>(n);
        EXPECT_EQ(0xB000u + tick, read[n].mTimeCodeLow);
        EXPECT_EQ(0xE000u + tick, read[n].mTimeCodeHigh);
        EXPECT_EQ(tick % 2 == 1, read[n].mTimeCodeValid);
    }
}

} // namespace
