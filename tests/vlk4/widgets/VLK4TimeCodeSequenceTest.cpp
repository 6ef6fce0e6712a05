// The LTC port's, the timecode generator's and the burn-in's register tasks run by the driver's
// register-sequence engine: a simulated Pemto on a manual clock, the program's sequencer clocked by the
// output frame interrupt, a small write track that hands each slot's tasks to the three blocks and a read
// track that gives the finished slots' read-backs to the LTC port and the generator.

#include "vlk4/widgets/VLK4LTCIOWidget.h"
#include "vlk4/widgets/VLK4TimeCodeBurnWidget.h"
#include "vlk4/widgets/VLK4TimeCodeGenWidget.h"

#include "platform/sim/peers/SimStatusWordsPeer.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace
{

// The Pemto's LTC port at video word 0xC80 (timecode out at 0xC84 and 0xC85), its burn-in at 0xD00 (the
// timecode at 0xD01 and 0xD02) and its generator among the driver's virtual registers at 3520 (the
// timecode at words 4 and 5).
constexpr uint32_t cLTCOutLow = 0xC84;
constexpr uint32_t cLTCOutHigh = 0xC85;
constexpr uint32_t cBurnLow = 0xD01;
constexpr uint32_t cBurnHigh = 0xD02;
constexpr uint32_t cGeneratorLow = 0x8000000 + 3520 + 4;
constexpr uint32_t cGeneratorHigh = 0x8000000 + 3520 + 5;
constexpr unsigned cAdvance = 1;
constexpr unsigned cQueue = 8;

// A read track that gives each finished slot's read-backs to the LTC port (three tasks) and then to the
// generator (two) and keeps what they filled in.
class TimeCodeReader : public VLK4TestTrack
{
public:
    TimeCodeReader(VLK4LTCIOWidget* ltc, VLK4TimeCodeGenWidget* generator)
        : VLK4TestTrack(VLK4_SequencerTrackType_TimeCodeRead, 0x41), mpLTC(ltc), mpGenerator(generator)
    {
    }

    EKVStatus TaskRead(unsigned slot, _VLK4RegSequenceTask* run) override
    {
        VLK4TimeCodeReadTrackData ltc;
        VLK4TimeCodeReadTrackData generator;
        EKVStatus status = mpLTC->ReadSequenceTasks(false, true, cQueue, slot, cAdvance, run, &ltc);
        if (status > 0)
        {
            status = mpGenerator->ReadSequenceTasks(false, true, cQueue, slot, cAdvance, run + 3, &generator);
        }
        std::lock_guard<std::mutex> hold(mReadLock);
        mLTC.push_back(ltc);
        mGenerator.push_back(generator);
        return status;
    }

    std::vector<VLK4TimeCodeReadTrackData> LTC()
    {
        std::lock_guard<std::mutex> hold(mReadLock);
        return mLTC;
    }
    std::vector<VLK4TimeCodeReadTrackData> Generator()
    {
        std::lock_guard<std::mutex> hold(mReadLock);
        return mGenerator;
    }

private:
    VLK4LTCIOWidget* mpLTC;
    VLK4TimeCodeGenWidget* mpGenerator;
    std::mutex mReadLock;
    std::vector<VLK4TimeCodeReadTrackData> mLTC;
    std::vector<VLK4TimeCodeReadTrackData> mGenerator;
};

class VLK4TimeCodeSequenceTest : public VLK4SequencerFixture
{
protected:
    VLK4TimeCodeSequenceTest() : VLK4SequencerFixture("TimeCodeTasks") {}

    void SetUp() override
    {
        VLK4SequencerFixture::SetUp();
        mpLTC = dynamic_cast<VLK4LTCIOWidget*>(mDevice.GetWidget(VLK4_WidgetType_LTCIO, 0));
        mpGenerator = dynamic_cast<VLK4TimeCodeGenWidget*>(mDevice.GetWidget(VLK4_WidgetType_TimeCodeGen, 0));
        ASSERT_NE(nullptr, mpLTC);
        ASSERT_NE(nullptr, mpGenerator);
        // The Pemto's table places a burn-in that its device class does not make: the test makes it.
        ASSERT_EQ(2, mBurn.Initialize(mDevice.GetDeviceControl(), 0));
    }

    void SetVirtual(uint32_t reg, uint32_t value)
    {
        ASSERT_EQ(2, mDevice.GetDeviceControl()->GetRegisterCache()->RegisterWrite(reg, value, 0xFFFFFFFFu, 0));
    }

    // One tick with the LTC input holding the tick's own timecode (present on odd ticks) and the
    // generator's words the tick's own count; then the generator's words as the tick left them.
    void TickWithTimeCode()
    {
        const auto tick = static_cast<uint32_t>(Board().SequenceClock().Ticks() + 1);
        SimRegisterSpace& registers = Board().Registers();
        using Word = SimStatusWordsPeer::Word;
        ASSERT_TRUE(SimStatusWordsPeer::Preset("Pemto", registers, Word::TimeCodeInLow, 0xB000 + tick));
        ASSERT_TRUE(SimStatusWordsPeer::Preset("Pemto", registers, Word::TimeCodeInHigh, 0xE000 + tick));
        ASSERT_TRUE(SimStatusWordsPeer::Preset("Pemto", registers, Word::LTCStatus, 0x11000000u | (tick % 2)));
        SetVirtual(cGeneratorLow, 0xF000 + tick);
        SetVirtual(cGeneratorHigh, 0xA000 + tick);
        Tick();
        mGeneratorAfter.push_back({Virtual(cGeneratorLow), Virtual(cGeneratorHigh)});
    }

    VLK4LTCIOWidget* mpLTC = nullptr;
    VLK4TimeCodeGenWidget* mpGenerator = nullptr;
    VLK4TimeCodeBurnWidget mBurn;
    VLK4TestTrack mTimeCodeWriter{VLK4_SequencerTrackType_TimeCodeWrite, 0x40};
    std::unique_ptr<TimeCodeReader> mpReader;
    std::mutex mWritesLock;
    // Tick and value of every write of the LTC output's and the burn-in's timecode words.
    std::map<uint32_t, std::vector<std::pair<uint64_t, uint32_t>>> mWrites;
    // The generator's two words after each tick, the test's preset overwritten by a write task or not.
    std::vector<std::pair<uint32_t, uint32_t>> mGeneratorAfter;
};

TEST_F(VLK4TimeCodeSequenceTest, TimecodeIsWrittenAheadAndReadAtTheSlotsStage)
{
    // Write track: the LTC output (2 tasks), the burn-in (2) and the generator (2).
    SimStatusWordsPeer::Preset("Pemto", Board().Registers(), SimStatusWordsPeer::Word::LTCStatus, 0x11000000);
    ASSERT_EQ(2, mpLTC->PrepareSequence(true, false, 0, true));
    ASSERT_EQ(2, mBurn.PrepareSequence(true, false, 0, true));
    ASSERT_EQ(2, mpGenerator->PrepareSequence(true, false, 0, true));
    unsigned depth = 0;
    unsigned writeDepth = 0;
    unsigned count = 0;
    unsigned writeTasks = 0;
    for (VLK4RegisterTrackWidget* block : std::initializer_list<VLK4RegisterTrackWidget*>{mpLTC, &mBurn, mpGenerator})
    {
        ASSERT_EQ(2, block->GetSequencePipelineDepth(true, false, cQueue, cAdvance, depth));
        ASSERT_EQ(2, block->GetSequenceNumTasks(true, false, cQueue, count));
        writeDepth = std::max(writeDepth, depth);
        ASSERT_EQ(2u, count);
        writeTasks += count;
    }
    mTimeCodeWriter.tasks = writeTasks;
    mTimeCodeWriter.depth = writeDepth;
    mTimeCodeWriter.advance = cAdvance;
    mTimeCodeWriter.flags = VLK4_SequencerTrackFlag_Write;
    mTimeCodeWriter.taskWrite = true;
    mTimeCodeWriter.slotValid = true;
    mTimeCodeWriter.slotDone = true;
    mTimeCodeWriter.seqState = true;
    VLK4LTCIOWidget* ltc = mpLTC;
    VLK4TimeCodeGenWidget* generator = mpGenerator;
    VLK4TimeCodeBurnWidget* burn = &mBurn;
    // The n-th slot written carries 0xC000 + n and 0xD000 + n.
    mTimeCodeWriter.write = [ltc, burn, generator](unsigned slot, unsigned written, _VLK4RegSequenceTask* run)
    {
        VLK4TimeCodeWriteTrackData data;
        data.mTimeCodeLow = 0xC000 + written;
        data.mTimeCodeHigh = 0xD000 + written;
        ltc->WriteSequenceTasks(true, false, cQueue, slot, cAdvance, run, &data);
        burn->WriteSequenceTasks(true, false, cQueue, slot, cAdvance, run + 2, &data);
        generator->WriteSequenceTasks(true, false, cQueue, slot, cAdvance, run + 4, &data);
    };

    // Read track: the LTC input (status and two words) and the generator (two words).
    mpReader = std::make_unique<TimeCodeReader>(mpLTC, mpGenerator);
    ASSERT_EQ(2, mpLTC->PrepareSequence(false, true, 0, true));
    ASSERT_EQ(2, mpGenerator->PrepareSequence(false, true, 0, true));
    unsigned readDepth = 0;
    unsigned readTasks = 0;
    for (VLK4RegisterTrackWidget* block : std::initializer_list<VLK4RegisterTrackWidget*>{mpLTC, mpGenerator})
    {
        ASSERT_EQ(2, block->GetSequencePipelineDepth(false, true, cQueue, cAdvance, depth));
        ASSERT_EQ(2, block->GetSequenceNumTasks(false, true, cQueue, count));
        readDepth = std::max(readDepth, depth);
        readTasks += count;
    }
    ASSERT_EQ(5u, readTasks);
    mpReader->tasks = readTasks;
    mpReader->depth = readDepth;
    mpReader->advance = cAdvance;
    mpReader->flags = VLK4_SequencerTrackFlag_Read | VLK4_SequencerTrackFlag_Transfer;
    mpReader->taskInit = true;
    mpReader->taskRead = true;
    mpReader->init = [ltc, generator](unsigned slot, _VLK4RegSequenceTask* run)
    {
        ltc->InitializeSequenceTasks(false, true, cQueue, slot, cAdvance, run);
        generator->InitializeSequenceTasks(false, true, cQueue, slot, cAdvance, run + 3);
    };
    ASSERT_EQ(2, mSequencer.AddTrack(&mTimeCodeWriter));
    ASSERT_EQ(2, mSequencer.AddTrack(mpReader.get()));

    for (uint32_t reg : {cLTCOutLow, cLTCOutHigh, cBurnLow, cBurnHigh})
    {
        Board().Registers().SetWriteHook(reg, 1,
                                         [this](uint32_t written, uint32_t value)
                                         {
                                             std::lock_guard<std::mutex> hold(mWritesLock);
                                             mWrites[written].push_back({Board().SequenceClock().Ticks(), value});
                                             Board().Registers().Poke(written, value);
                                         });
    }

    ASSERT_EQ(2, mSequencer.Prepare());
    WaitForFreshPass();
    ASSERT_EQ(2, mSequencer.Start());
    for (int tick = 1; tick <= 8; tick++)
    {
        SCOPED_TRACE("tick " + std::to_string(tick));
        TickWithTimeCode();
    }

    // With an advance of one frame the pipeline is two deep: the sequence runs from tick 3, slot n being
    // current at tick 3 + n. The writes of slot n run at stage 2, when the slot enters the pipeline: tick
    // 1 + n, two frames ahead of the frame they belong to.
    {
        std::lock_guard<std::mutex> hold(mWritesLock);
        for (uint32_t n = 0; n < 6; n++)
        {
            SCOPED_TRACE("slot " + std::to_string(n));
            for (const auto& [reg, base] : {std::pair{cLTCOutLow, 0xC000u}, std::pair{cLTCOutHigh, 0xD000u},
                                            std::pair{cBurnLow, 0xC000u}, std::pair{cBurnHigh, 0xD000u}})
            {
                uint64_t at = 0;
                for (const auto& write : mWrites[reg])
                {
                    if (write.second == base + n && at == 0)
                    {
                        at = write.first;
                    }
                }
                EXPECT_EQ(1 + n, at) << std::hex << reg;
            }
        }
    }
    // The generator's words are the driver's own: after tick 1 + n they hold slot n's timecode.
    ASSERT_EQ(8u, mGeneratorAfter.size());
    for (uint32_t n = 0; n < 6; n++)
    {
        EXPECT_EQ(0xC000u + n, mGeneratorAfter[n].first) << n;
        EXPECT_EQ(0xD000u + n, mGeneratorAfter[n].second) << n;
    }

    // The LTC port reads at stage 0, the slot's own tick 3 + n; its flag follows the input's presence.
    // The generator reads at stage 1, tick 2 + n, before that pass's writes: the words the generator held
    // when the tick came.
    const std::vector<VLK4TimeCodeReadTrackData> ltcRead = mpReader->LTC();
    const std::vector<VLK4TimeCodeReadTrackData> generatorRead = mpReader->Generator();
    ASSERT_GE(ltcRead.size(), 4u);
    for (size_t n = 0; n < ltcRead.size(); n++)
    {
        SCOPED_TRACE("read " + std::to_string(n));
        const auto tick = static_cast<uint32_t>(3 + n);
        EXPECT_EQ(0xB000u + tick, ltcRead[n].mTimeCodeLow);
        EXPECT_EQ(0xE000u + tick, ltcRead[n].mTimeCodeHigh);
        EXPECT_EQ(tick % 2 == 1, ltcRead[n].mTimeCodeValid);
        EXPECT_TRUE(generatorRead[n].mTimeCodeValid);
        EXPECT_EQ(0xF000u + tick - 1, generatorRead[n].mTimeCodeLow);
        EXPECT_EQ(0xA000u + tick - 1, generatorRead[n].mTimeCodeHigh);
    }
}

} // namespace
