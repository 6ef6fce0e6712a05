#pragma once

// Blocks of the tests' own that serve register tracks with real register tasks: a writer whose two tasks
// carry a timecode's two words into its registers, and a reader whose tasks read two timecode registers
// and a status register back.

#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "vlk4/sequencer/VLK4RegisterTrackWidget.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

#include <cstdint>
#include <vector>

// Answers and records what every block of these tests shares: its task count, what it was prepared for,
// and the task pointer of each slot.
class VLK4TestRegisterBlock : public VLK4RegisterTrackWidget
{
public:
    explicit VLK4TestRegisterBlock(unsigned tasks) : numTasks(tasks) {}

    unsigned numTasks;
    EKVStatus numTasksResult = EKV_STATUS_SUCCESS;
    EKVStatus prepareResult = EKV_STATUS_SUCCESS;
    unsigned prepares = 0;
    unsigned releases = 0;
    std::vector<_VLK4RegSequenceTask*> initialised; // by slot

    EKVStatus PrepareSequence(bool, bool, unsigned, bool) override
    {
        prepares++;
        return prepareResult;
    }
    EKVStatus ReleaseSequence(bool, bool, unsigned, bool) override
    {
        releases++;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus GetSequencePipelineDepth(bool, bool, unsigned, unsigned advance, unsigned& depth) override
    {
        depth = advance + 1;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus GetSequenceNumTasks(bool, bool, unsigned, unsigned& count) override
    {
        count = numTasks;
        return numTasksResult;
    }
    EKVStatus InitializeSequenceTasks(bool, bool, unsigned, unsigned slot, unsigned,
                                      _VLK4RegSequenceTask* tasks) override
    {
        if (initialised.size() <= slot)
        {
            initialised.resize(slot + 1, nullptr);
        }
        initialised[slot] = tasks;
        Initialise(tasks);
        return EKV_STATUS_SUCCESS;
    }

protected:
    virtual void Initialise(_VLK4RegSequenceTask* tasks) {}
};

// Writes a timecode's low and high words into its two registers.
class VLK4TestTimeCodeWriter : public VLK4TestRegisterBlock
{
public:
    VLK4TestTimeCodeWriter(uint32_t lowRegister, uint32_t highRegister)
        : VLK4TestRegisterBlock(2), mLow(lowRegister), mHigh(highRegister)
    {
    }

    EKVStatus writeResult = EKV_STATUS_SUCCESS;

    EKVStatus WriteSequenceTasks(bool, bool, unsigned, unsigned, unsigned, _VLK4RegSequenceTask* tasks,
                                 VLK4RegisterTrackData* data) override
    {
        const auto* timeCode = dynamic_cast<VLK4TimeCodeWriteTrackData*>(data);
        tasks[0] = VLK4WriteTask(mLow, timeCode != nullptr ? timeCode->mTimeCodeLow : 0);
        tasks[1] = VLK4WriteTask(mHigh, timeCode != nullptr ? timeCode->mTimeCodeHigh : 0);
        return writeResult;
    }

protected:
    void Initialise(_VLK4RegSequenceTask* tasks) override
    {
        tasks[0] = VLK4WriteTask(mLow, 0);
        tasks[1] = VLK4WriteTask(mHigh, 0);
    }

private:
    const uint32_t mLow;
    const uint32_t mHigh;
};

// Reads a timecode's low and high words and a status register whose bit 0 says a timecode is present.
class VLK4TestTimeCodeReader : public VLK4TestRegisterBlock
{
public:
    VLK4TestTimeCodeReader(uint32_t lowRegister, uint32_t highRegister, uint32_t statusRegister)
        : VLK4TestRegisterBlock(3), mLow(lowRegister), mHigh(highRegister), mStatus(statusRegister)
    {
    }

    EKVStatus WriteSequenceTasks(bool, bool, unsigned, unsigned, unsigned, _VLK4RegSequenceTask*,
                                 VLK4RegisterTrackData*) override
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus ReadSequenceTasks(bool, bool, unsigned, unsigned, unsigned, _VLK4RegSequenceTask* tasks,
                                VLK4RegisterTrackData* data) override
    {
        auto* timeCode = dynamic_cast<VLK4TimeCodeReadTrackData*>(data);
        if (timeCode != nullptr)
        {
            timeCode->mTimeCodeLow = tasks[0].readBack;
            timeCode->mTimeCodeHigh = tasks[1].readBack;
            timeCode->mTimeCodeValid = (tasks[2].readBack & 1) != 0;
        }
        return EKV_STATUS_SUCCESS;
    }

protected:
    void Initialise(_VLK4RegSequenceTask* tasks) override
    {
        tasks[0] = VLK4ReadTask(mLow);
        tasks[1] = VLK4ReadTask(mHigh);
        tasks[2] = VLK4ReadTask(mStatus);
    }

private:
    const uint32_t mLow;
    const uint32_t mHigh;
    const uint32_t mStatus;
};
