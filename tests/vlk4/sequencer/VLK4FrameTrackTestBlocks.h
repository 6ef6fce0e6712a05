#pragma once

// Blocks of the tests' own that serve the frame and effect tracks with real register tasks on a simulated
// board, and the board's side of them: register hooks that stand for the hardware the tasks drive.

#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/SimSequenceClock.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "vlk4/sequencer/VLK4EffectTrackWidget.h"
#include "vlk4/sequencer/VLK4FrameTrackWidget.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

// A block with one buffer per slot, the buffers one after the other from base. Each call is recorded; the
// layout it reads back is the test's, per slot. Serves the directions the test allows.
class VLK4TestSlotBlock : public VLK4FrameTrackWidget
{
public:
    struct Layout
    {
        unsigned offset1;
        unsigned offset2;
        unsigned size1;
        unsigned size2;
    };

    VLK4TestSlotBlock(uint32_t base, uint32_t bufferSize, bool capture, bool playback)
        : mBase(base), mBufferSize(bufferSize), mCapture(capture), mPlayback(playback)
    {
    }

    uint32_t Address(unsigned slot) const { return mBase + slot * mBufferSize; }

    unsigned tasks = 1;
    // GetSequenceFrameBuffer fails for this slot with -9.
    unsigned failingSlot = 0xFFFFFFFFu;
    std::map<unsigned, Layout> readBack;
    std::vector<unsigned> initialized;
    std::vector<unsigned> read;
    std::vector<std::pair<unsigned, Layout>> written;

    EKVStatus PrepareSequence(bool capture, bool, unsigned) override
    {
        return (capture ? mCapture : mPlayback) ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
    }
    EKVStatus ReleaseSequence(bool, bool, unsigned) override { return EKV_STATUS_SUCCESS; }
    EKVStatus GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth) override
    {
        depth = trackAdvance + 1;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus GetSequenceNumTasks(unsigned& count) override
    {
        count = tasks;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus InitializeSequenceTasks(unsigned slot, unsigned, _VLK4RegSequenceTask*) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        initialized.push_back(slot);
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus WriteSequenceTasks(unsigned slot, unsigned, unsigned dataOffset1, unsigned dataOffset2,
                                 unsigned dataSize1, unsigned dataSize2, _VLK4RegSequenceTask*) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        written.push_back({slot, {dataOffset1, dataOffset2, dataSize1, dataSize2}});
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus ReadSequenceTasks(unsigned slot, unsigned, unsigned& dataOffset1, unsigned& dataOffset2,
                                unsigned& dataSize1, unsigned& dataSize2, _VLK4RegSequenceTask*) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        read.push_back(slot);
        auto found = readBack.find(slot);
        if (found != readBack.end())
        {
            dataOffset1 = found->second.offset1;
            dataOffset2 = found->second.offset2;
            dataSize1 = found->second.size1;
            dataSize2 = found->second.size2;
        }
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus GetSequenceFrameBuffer(unsigned slot, unsigned, unsigned& address, unsigned& size) override
    {
        if (slot == failingSlot)
        {
            return -9;
        }
        address = Address(slot);
        size = mBufferSize;
        return EKV_STATUS_SUCCESS;
    }

    size_t Initialized()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return initialized.size();
    }
    size_t Read()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return read.size();
    }
    std::vector<std::pair<unsigned, Layout>> Written()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return written;
    }

private:
    const uint32_t mBase;
    const uint32_t mBufferSize;
    const bool mCapture;
    const bool mPlayback;
    std::mutex mLock;
};

// An encoder-style capture block: each slot's initial tasks write the slot's buffer address into the
// block's address register and then read its produced-size register; the size read is the slot's first data
// size.
class VLK4TestEncoderBlock : public VLK4TestSlotBlock
{
public:
    VLK4TestEncoderBlock(uint32_t addressRegister, uint32_t sizeRegister, uint32_t base, uint32_t bufferSize)
        : VLK4TestSlotBlock(base, bufferSize, true, false), mAddressRegister(addressRegister),
          mSizeRegister(sizeRegister)
    {
        tasks = 2;
    }

    EKVStatus InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                      _VLK4RegSequenceTask* run) override
    {
        run[0] = VLK4WriteTask(mAddressRegister, Address(slot));
        run[1] = VLK4ReadTask(mSizeRegister);
        return VLK4TestSlotBlock::InitializeSequenceTasks(slot, trackAdvance, run);
    }
    EKVStatus ReadSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned& dataOffset1,
                                unsigned& dataOffset2, unsigned& dataSize1, unsigned& dataSize2,
                                _VLK4RegSequenceTask* run) override
    {
        VLK4TestSlotBlock::ReadSequenceTasks(slot, trackAdvance, dataOffset1, dataOffset2, dataSize1,
                                             dataSize2, run);
        dataOffset1 = 0;
        dataSize1 = run[1].readBack;
        return EKV_STATUS_SUCCESS;
    }

private:
    const uint32_t mAddressRegister;
    const uint32_t mSizeRegister;
};

// An inserter-style playback block: at each queueing the slot's tasks write the two field offsets and sizes
// into four registers from first.
class VLK4TestInserterBlock : public VLK4TestSlotBlock
{
public:
    VLK4TestInserterBlock(uint32_t first, uint32_t base, uint32_t bufferSize)
        : VLK4TestSlotBlock(base, bufferSize, false, true), mFirst(first)
    {
        tasks = 4;
    }

    EKVStatus WriteSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned dataOffset1,
                                 unsigned dataOffset2, unsigned dataSize1, unsigned dataSize2,
                                 _VLK4RegSequenceTask* run) override
    {
        run[0] = VLK4WriteTask(mFirst, dataOffset1);
        run[1] = VLK4WriteTask(mFirst + 1, dataSize1);
        run[2] = VLK4WriteTask(mFirst + 2, dataOffset2);
        run[3] = VLK4WriteTask(mFirst + 3, dataSize2);
        return VLK4TestSlotBlock::WriteSequenceTasks(slot, trackAdvance, dataOffset1, dataOffset2, dataSize1,
                                                     dataSize2, run);
    }

private:
    const uint32_t mFirst;
};

// An effect block with one setting: its tasks write the setting's current value into its register.
class VLK4TestEffectBlock : public VLK4EffectTrackWidget
{
public:
    explicit VLK4TestEffectBlock(uint32_t reg) : mRegister(reg) {}

    uint32_t setting = 0;
    EKVStatus writeResult = EKV_STATUS_SUCCESS;
    std::vector<unsigned> writtenSlots;

    EKVStatus PrepareSequence(bool, unsigned) override { return EKV_STATUS_SUCCESS; }
    EKVStatus ReleaseSequence(bool, unsigned) override { return EKV_STATUS_SUCCESS; }
    EKVStatus GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth) override
    {
        depth = trackAdvance + 2;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus GetSequenceNumTasks(unsigned& count) override
    {
        count = 1;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus WriteSequenceTasks(unsigned slot, unsigned, _VLK4RegSequenceTask* run) override
    {
        writtenSlots.push_back(slot);
        run[0] = VLK4WriteTask(mRegister, setting);
        return writeResult;
    }

private:
    const uint32_t mRegister;
};

// The board's side of registers written by tasks: every write with the tick it came on.
class VLK4RegisterRecorder
{
public:
    struct Write
    {
        uint64_t tick;
        uint32_t reg;
        uint32_t value;
    };

    VLK4RegisterRecorder(SimPCIFunction& board, uint32_t first, uint32_t count) : mBoard(board)
    {
        board.Registers().SetWriteHook(first, count,
                                       [this](uint32_t reg, uint32_t value)
                                       {
                                           mBoard.Registers().Poke(reg, value);
                                           std::lock_guard<std::mutex> hold(mLock);
                                           mWrites.push_back({mBoard.SequenceClock().Ticks(), reg, value});
                                       });
    }

    std::vector<Write> Writes()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mWrites;
    }

private:
    SimPCIFunction& mBoard;
    std::mutex mLock;
    std::vector<Write> mWrites;
};
