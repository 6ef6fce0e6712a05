// The 4K scaler's sequence tasks run by the driver's register-sequence engine: an effect track of the
// sequencer carries the block's element writes, crops and a new coefficient set on the simulated Trivak
// Ultra's manual clock, and each core's registers change on the tick its stage gives.

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/sequencer/VLK4FrameTrackTestBlocks.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/sequencer/VLK4SlotData.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/sequencer/VLK4EffectTrack.h"
#include "vlk4/widgets/VLK4Scaler4kWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

namespace
{

constexpr uint32_t kLH = 0x214000;
constexpr uint32_t kTH = kLH + 0x4000;
// A core's WIM1 section, and its "Scaling Ratio" 32 words above it.
constexpr uint32_t kWIM1 = 0x100;
constexpr uint32_t kRatio = kWIM1 + 32;
constexpr uint32_t kCoefficients = 0x3000;

class VLK4Scaler4kSequenceTest : public VLK4BlockOnBoardTest<VLK4Scaler4kWidget>
{
protected:
    VLK4Scaler4kSequenceTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, VLK4_WidgetType_Scaler4k,
                               kLH),
          mSequencer("Scaler4kSequenceTest")
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mScaler = GetBlock(0);
        ASSERT_EQ(2, mSequencer.Initialize(&mDevice));
        ASSERT_EQ(2, mSequencer.SetClockSource(VLK4_InterruptSource_VideoOutput));
        ASSERT_EQ(2, mTrack.Initialize(&mDevice));
    }

    void TearDown() override
    {
        mSequencer.Release();
        mTrack.Release();
        VLK4BlockOnBoardTest::TearDown();
    }

    SimPCIFunction& Board() { return mBoard.Hardware(); }

    VLK4Scaler4kWidget* mScaler = nullptr;
    // The track outlives the sequencer that calls it.
    VLK4EffectTrack mTrack;
    VLK4Sequencer mSequencer;
};

std::vector<uint32_t> Values(const std::vector<VLK4RegisterRecorder::Write>& writes)
{
    std::vector<uint32_t> values;
    for (const auto& write : writes)
    {
        values.push_back(write.value);
    }
    return values;
}

TEST_F(VLK4Scaler4kSequenceTest, CoreAndBankRegistersChangeOnTheTicksOfTheirStages)
{
    ASSERT_EQ(2, mScaler->InitializeHardware()); // LH and TH: scaling, read-back, banks 0 (word 0x5)
    VLK4RegisterRecorder lhControl(Board(), kLH, 1);
    VLK4RegisterRecorder thControl(Board(), kTH, 1);
    VLK4RegisterRecorder lhRatio(Board(), kLH + kRatio, 1);
    VLK4RegisterRecorder thRatio(Board(), kTH + kRatio, 1);
    VLK4RegisterRecorder lhCoefficient(Board(), kLH + kCoefficients + 16, 1);
    VLK4RegisterRecorder thCoefficient(Board(), kTH + kCoefficients + 16, 1);

    ASSERT_EQ(2, mTrack.AddWidget(mScaler));
    ASSERT_EQ(2, mSequencer.SetQueueSize(2));
    ASSERT_EQ(2, mSequencer.AddTrack(&mTrack));
    ASSERT_EQ(2, mSequencer.Prepare());
    VLK4WaitForFreshPass(mSequencer);

    // Prepared: the block keeps its changes for the next slot.
    VLK4Scaler4KConfiguration configuration(VLK4_VideoFormat_3840x2160p_2398_Quad);
    ASSERT_EQ(2, configuration.SetInputRect({0, 3839, 0, 2159}));
    ASSERT_EQ(2, configuration.SetOutputRect({0, 1919, 0, 1079}));
    ASSERT_EQ(2, mScaler->SetConfiguration(configuration));
    ASSERT_EQ(2, mScaler->GenerateCoefficients(1.0, 1.0, 0.0, 0.0));
    unsigned effect = 99;
    ASSERT_EQ(2, mTrack.TransferEffect(&effect));
    VLK4WaitForFreshPass(mSequencer);
    EXPECT_TRUE(lhControl.Writes().empty());
    EXPECT_TRUE(lhRatio.Writes().empty());

    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 0; tick < 6; tick++)
    {
        VLK4TickAndTakeIn(mSequencer, Board());
    }

    const auto lh = lhRatio.Writes();
    const auto th = thRatio.Writes();
    ASSERT_EQ(1u, lh.size());
    ASSERT_EQ(1u, th.size());
    EXPECT_EQ(configuration.GetElement(0).GetPairs()[18].value, lh[0].value);
    EXPECT_EQ(configuration.GetElement(2).GetPairs()[18].value, th[0].value);
    // LH's tasks have the later stage: they run a tick before TH's.
    EXPECT_EQ(lh[0].tick + 1, th[0].tick);

    // Around each table: write bank 1 while bank 0 plays (0x5 | 0x8), then both bank bits on bank 1.
    const auto lhBanks = lhControl.Writes();
    const auto thBanks = thControl.Writes();
    EXPECT_EQ((std::vector<uint32_t>{0xD, 0x1D}), Values(lhBanks));
    EXPECT_EQ((std::vector<uint32_t>{0xD, 0x1D}), Values(thBanks));
    for (const auto& write : lhBanks)
    {
        EXPECT_EQ(lh[0].tick, write.tick);
    }
    for (const auto& write : thBanks)
    {
        EXPECT_EQ(th[0].tick, write.tick);
    }
    // Unity ratio, cubic interpolator: phase 0 is 0x800000 at tap 16 of both tables.
    ASSERT_EQ(1u, lhCoefficient.Writes().size());
    ASSERT_EQ(1u, thCoefficient.Writes().size());
    EXPECT_EQ(0x800000u, lhCoefficient.Writes()[0].value);
    EXPECT_EQ(lh[0].tick, lhCoefficient.Writes()[0].tick);
    EXPECT_EQ(0x800000u, thCoefficient.Writes()[0].value);
    EXPECT_EQ(th[0].tick, thCoefficient.Writes()[0].tick);

    // The crops went with the slot, check word and all.
    VLK4ScalerCrop input, output;
    EXPECT_EQ(2, mScaler->GetCurrentCrops(input, output));
    EXPECT_EQ((VLK4ScalerCrop{0, 3839, 0, 2159}), input);
    EXPECT_EQ((VLK4ScalerCrop{0, 1919, 0, 1079}), output);
}

// A sequence prepared before the block was ever configured sends nothing; one prepared after the block was
// configured at once sends the settings the block has. Either way, the only registers its slots reach are
// the block's own (the crops are driver-held virtual words, never on the board's bus).
TEST_F(VLK4Scaler4kSequenceTest, SlotsSendTheBlocksCurrentSettingsAndReachOnlyItsRegisters)
{
    // The four cores, 0x2000 apart from the block's first register.
    constexpr uint32_t kBlockSize = 0x8000;
    constexpr uint32_t kInterruptStatus = 1;
    VLK4Scaler4KConfiguration configuration(VLK4_VideoFormat_3840x2160p_2398_Quad);
    ASSERT_EQ(2, configuration.SetInputRect({0, 3839, 0, 2159}));
    ASSERT_EQ(2, configuration.SetOutputRect({0, 1919, 0, 1079}));
    const uint32_t ratio = 0x200000; // 2160 rows onto 1080
    const struct
    {
        const char* name;
        bool configureFirst;
        size_t ratioWrites;
    } cases[] = {{"never configured", false, 0}, {"configured at once", true, 1}};
    ASSERT_EQ(2, mTrack.AddWidget(mScaler));
    ASSERT_EQ(2, mSequencer.SetQueueSize(2));
    ASSERT_EQ(2, mSequencer.AddTrack(&mTrack));
    // Its hook stays on the board to the end of the test.
    VLK4RegisterRecorder lhRatio(Board(), kLH + kRatio, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.configureFirst)
        {
            ASSERT_EQ(2, mScaler->SetConfiguration(configuration));
            ASSERT_EQ(ratio, Board().Registers().Peek(kLH + kRatio));
        }
        const size_t before = lhRatio.Writes().size();
        ASSERT_EQ(2, mSequencer.Prepare());
        VLK4WaitForFreshPass(mSequencer);
        ASSERT_EQ(2, mTrack.TransferEffect(nullptr));
        VLK4WaitForFreshPass(mSequencer);
        Board().Registers().StartWriteLog();
        ASSERT_EQ(2, mSequencer.Start());
        for (int tick = 0; tick < 6; tick++)
        {
            VLK4TickAndTakeIn(mSequencer, Board());
        }
        const SimRegisterSpace::WriteLog log = Board().Registers().TakeWriteLog();
        for (const auto& write : log)
        {
            // The driver acknowledges each clock interrupt in the interrupt status register.
            if (write.first == kInterruptStatus)
            {
                continue;
            }
            EXPECT_TRUE(write.first >= kLH && write.first < kLH + kBlockSize)
                << std::hex << "register 0x" << write.first << " value 0x" << write.second;
        }
        const auto writes = lhRatio.Writes();
        ASSERT_EQ(c.ratioWrites, writes.size() - before);
        for (size_t w = before; w < writes.size(); w++)
        {
            EXPECT_EQ(ratio, writes[w].value);
        }
        ASSERT_EQ(2, mSequencer.Release());
        ASSERT_EQ(2, mTrack.Release());
    }
}

// The client's thread sets configurations while the sequencer's thread fills slots from the block's
// settings (here the test calls the track as the sequencer does): each slot carries one configuration
// whole, its four cores' element writes and crops together, never some of one beside some of the other.
class VLK4Scaler4kThreadsTest : public VLK4Scaler4kSequenceTest
{
protected:
    // A slot's core and crop tasks as {register, value}; the coefficient tasks after them are left out.
    using Writes = std::vector<std::pair<uint32_t, uint32_t>>;
    static constexpr unsigned kSettingTasks = 4 * 23 + 17;

    void PrepareDirect()
    {
        ASSERT_EQ(2, mTrack.AddWidget(mScaler));
        mTaskCount = mTrack.NumTasksRequired();
        ASSERT_LE(kSettingTasks, mTaskCount);
        ASSERT_EQ(2, mTrack.Prepare(VLK4_SequencerMode_ValidWait, kSlots, 30, 1, nullptr));
        mTasks.assign(kSlots * mTaskCount, _VLK4RegSequenceTask{});
        for (unsigned slot = 0; slot < kSlots; slot++)
        {
            ASSERT_EQ(2, mTrack.TaskInit(slot, &mTasks[slot * mTaskCount]));
        }
    }

    // One effect: the slot it was filled into, read, then run and handed back.
    Writes Transfer()
    {
        unsigned effect = 0;
        EXPECT_EQ(2, mTrack.TransferEffect(&effect));
        const unsigned slot = effect % kSlots;
        Writes writes;
        for (unsigned t = 0; t < kSettingTasks; t++)
        {
            const _VLK4RegSequenceTask& task = mTasks[slot * mTaskCount + t];
            writes.emplace_back(task.registerNumber, task.value);
        }
        VLK4SequencerData data = VLK4SlotData(slot);
        EXPECT_EQ(2, mTrack.SlotValid(&data));
        EXPECT_EQ(2, mTrack.SlotDone(&data));
        return writes;
    }

    static constexpr unsigned kSlots = 2;
    unsigned mTaskCount = 0;
    std::vector<_VLK4RegSequenceTask> mTasks;
};

TEST_F(VLK4Scaler4kThreadsTest, EachSlotCarriesOneConfigurationWhole)
{
    // Two configurations that differ in every core's ratio and in every crop.
    VLK4Scaler4KConfiguration whole(VLK4_VideoFormat_3840x2160p_2398_Quad);
    ASSERT_EQ(2, whole.SetInputRect({0, 3839, 0, 2159}));
    ASSERT_EQ(2, whole.SetOutputRect({0, 1919, 0, 1079}));
    VLK4Scaler4KConfiguration part(VLK4_VideoFormat_3840x2160p_2398_Quad);
    ASSERT_EQ(2, part.SetInputRect({960, 2879, 540, 1619}));
    ASSERT_EQ(2, part.SetOutputRect({100, 3739, 50, 2109}));
    ASSERT_NO_FATAL_FAILURE(PrepareDirect());

    // What a slot holds with each alone.
    ASSERT_EQ(2, mScaler->SetConfiguration(whole));
    const Writes wholeWrites = Transfer();
    ASSERT_EQ(2, mScaler->SetConfiguration(part));
    const Writes partWrites = Transfer();
    // Each core's 23 writes and the crops tell the two apart, so a slot of both is neither.
    for (unsigned first = 0; first < kSettingTasks; first += 23)
    {
        const auto from = static_cast<std::ptrdiff_t>(first);
        const auto to = static_cast<std::ptrdiff_t>(std::min(first + 23, kSettingTasks));
        ASSERT_NE(Writes(wholeWrites.begin() + from, wholeWrites.begin() + to),
                  Writes(partWrites.begin() + from, partWrites.begin() + to))
            << "tasks from " << first;
    }

    // Effects go on for as long as the client changes the configuration, and for a number of their own.
    constexpr int kRounds = 1000;
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    std::thread client(
        [&]
        {
            while (!go.load())
            {
                std::this_thread::yield();
            }
            for (int round = 0; round < kRounds; round++)
            {
                EXPECT_EQ(2, mScaler->SetConfiguration(round % 2 == 0 ? whole : part));
            }
            done.store(true);
        });
    go.store(true);
    int mixed = 0;
    for (int round = 0; round < kRounds || !done.load(); round++)
    {
        const Writes writes = Transfer();
        if (writes != wholeWrites && writes != partWrites)
        {
            mixed++;
        }
    }
    client.join();
    EXPECT_EQ(0, mixed);
}

TEST_F(VLK4Scaler4kSequenceTest, ACoreRefusesANullElement)
{
    Board().Registers().StartWriteLog();
    EXPECT_EQ(-6, mScaler->GetLHScaler()->ConfigureFromScalerElementDvr(nullptr));
    ASSERT_EQ(2, mScaler->PrepareSequence(false, 2));
    EXPECT_EQ(-6, mScaler->GetTHScaler()->ConfigureFromScalerElementDvr(nullptr));
    EXPECT_TRUE(Board().Registers().TakeWriteLog().empty());
}

} // namespace
