#pragma once

// Blocks of the tests' own that serve the video and audio tracks with real register tasks on a simulated
// board, and the board's side of them: register hooks that stand for the hardware the tasks drive.

#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimDmaEngine.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/SimSequenceClock.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "vlk4/sequencer/VLK4AudioTrackWidget.h"
#include "vlk4/sequencer/VLK4VideoTrackWidget.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

// A frame-buffer block: each slot's one task writes the address of the slot's frame buffer into the
// block's register when the slot becomes current. Frame buffers lie one after the other from base.
class VLK4TestFrameBlock : public VLK4VideoTrackWidget
{
public:
    VLK4TestFrameBlock(uint32_t reg, uint32_t base, uint32_t frameSize)
        : mRegister(reg), mBase(base), mFrameSize(frameSize)
    {
    }

    static uint32_t Address(uint32_t base, uint32_t frameSize, unsigned slot)
    {
        return base + slot * frameSize;
    }

    EKVStatus prepareResult = EKV_STATUS_SUCCESS;
    std::vector<std::pair<bool, bool>> prepared; // capture, setup
    std::vector<std::pair<bool, bool>> released;

    EKVStatus PrepareSequence(bool capture, bool setup) override
    {
        prepared.push_back({capture, setup});
        return prepareResult;
    }
    EKVStatus ReleaseSequence(bool capture, bool setup) override
    {
        released.push_back({capture, setup});
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth) override
    {
        depth = trackAdvance + 1;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus GetSequenceNumTasks(unsigned& count) override
    {
        count = 1;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus WriteSequenceTasks(unsigned slot, unsigned, unsigned& frameAddress, unsigned& frameSize,
                                 _VLK4RegSequenceTask* tasks) override
    {
        frameAddress = Address(mBase, mFrameSize, slot);
        frameSize = mFrameSize;
        tasks[0] = VLK4WriteTask(mRegister, frameAddress);
        return EKV_STATUS_SUCCESS;
    }

private:
    const uint32_t mRegister;
    const uint32_t mBase;
    const uint32_t mFrameSize;
};

// The words a frame holds when the capture hardware filled it at a tick.
inline uint32_t VLK4TickPattern(uint64_t tick, uint32_t word)
{
    return 0xC0000000u | static_cast<uint32_t>(tick) << 16 | (word & 0xFFFFu);
}

// The board's frame-buffer hardware behind a block's register: on capture, a write of a frame address fills
// that frame in card memory with the tick's pattern; on playback it notes the frame's first word. Either
// way the tick and the address are recorded.
class VLK4FrameHardware
{
public:
    struct Event
    {
        uint64_t tick;
        uint32_t address;
        uint32_t firstWord;
    };

    VLK4FrameHardware(SimPCIFunction& board, uint32_t reg, uint32_t frameSize, bool capture)
        : mBoard(board), mFrameSize(frameSize)
    {
        board.Registers().SetWriteHook(reg, 1,
                                       [this, capture](uint32_t written, uint32_t address)
                                       {
                                           mBoard.Registers().Poke(written, address);
                                           const uint64_t tick = mBoard.SequenceClock().Ticks();
                                           uint32_t first = 0;
                                           if (capture)
                                           {
                                               std::vector<uint32_t> words(mFrameSize / 4);
                                               for (uint32_t i = 0; i < words.size(); i++)
                                               {
                                                   words[i] = VLK4TickPattern(tick, i);
                                               }
                                               mBoard.CardMemory().Write(address, words.data(), mFrameSize);
                                               first = words[0];
                                           }
                                           else
                                           {
                                               mBoard.CardMemory().Read(address, &first, sizeof(first));
                                           }
                                           std::lock_guard<std::mutex> hold(mLock);
                                           mEvents.push_back({tick, address, first});
                                       });
    }

    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mEvents;
    }

private:
    SimPCIFunction& mBoard;
    const uint32_t mFrameSize;
    std::mutex mLock;
    std::vector<Event> mEvents;
};

// Holds the board's DMA engines at the start of their next chain, before they move anything, until the
// test lets them go: the transfer then sleeps in the driver while the test acts.
class VLK4DmaHold
{
public:
    explicit VLK4DmaHold(SimPCIFunction& board) : mBoard(board)
    {
        for (unsigned engine = 0; engine < board.DmaEngineCount(); engine++)
        {
            // The low half of the first descriptor's address, written just before the chain starts.
            const uint32_t chainLow = board.DmaEngine(engine).CapabilityRegister() + 2;
            board.DmaRegisters().SetWriteHook(chainLow, 1,
                                              [this](uint32_t reg, uint32_t value)
                                              {
                                                  std::unique_lock<std::mutex> hold(mLock);
                                                  if (mArmed)
                                                  {
                                                      mArmed = false;
                                                      mHeld = true;
                                                      mChanged.notify_all();
                                                      mChanged.wait(hold, [this] { return !mHeld; });
                                                  }
                                                  hold.unlock();
                                                  mBoard.DmaRegisters().Poke(reg, value);
                                              });
        }
    }

    ~VLK4DmaHold() { Let(); }

    void HoldNext()
    {
        std::lock_guard<std::mutex> hold(mLock);
        mArmed = true;
    }
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, std::chrono::seconds(60), [this] { return mHeld; });
    }
    void Let()
    {
        std::lock_guard<std::mutex> hold(mLock);
        mArmed = false;
        mHeld = false;
        mChanged.notify_all();
    }

private:
    SimPCIFunction& mBoard;
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mArmed = false;
    bool mHeld = false;
};

// An audio buffer block: per slot a write of the frame's ring offset into the expected-position register
// and a read of the ring-position register, both when the slot becomes current; a resync (and the first
// slot after a prepare) also writes the ring position itself. The drift is the position read less the
// offset, folded into plus or minus half the ring.
class VLK4TestAudioBlock : public VLK4AudioTrackWidget
{
public:
    VLK4TestAudioBlock(uint32_t positionRegister, uint32_t ringAddress, uint32_t ringSize,
                       uint32_t sampleSize)
        : mPosition(positionRegister), mRingAddress(ringAddress), mRingSize(ringSize), mSampleSize(sampleSize)
    {
    }

    unsigned numStreams = 1;
    EKVStatus prepareResult = EKV_STATUS_SUCCESS;
    EKVStatus samplesResult = EKV_STATUS_SUCCESS;
    std::vector<bool> resyncs; // of every slot written, in turn

    EKVStatus PrepareSequence(bool, int64_t rateNumerator, int64_t rateDenominator, unsigned& ringAddress,
                              unsigned& ringSize, unsigned& sampleSize, unsigned& numStreams) override
    {
        mNumerator = rateNumerator;
        mDenominator = rateDenominator;
        ringAddress = mRingAddress;
        ringSize = mRingSize;
        sampleSize = mSampleSize;
        numStreams = this->numStreams;
        mFirst = true;
        return prepareResult;
    }
    EKVStatus ReleaseSequence(bool) override { return EKV_STATUS_SUCCESS; }
    EKVStatus GetSequenceNumTasks(bool, unsigned& count) override
    {
        count = 2;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus GetSequencePipelineDepth(bool, unsigned trackAdvance, unsigned& depth) override
    {
        depth = trackAdvance;
        return EKV_STATUS_SUCCESS;
    }
    // Whole samples of 48 kHz in the frame at the prepared rate, from the frame's start and end instants.
    EKVStatus GetSequenceSamples(bool, unsigned bufferNumber, unsigned& samples) override
    {
        samples = static_cast<unsigned>(At(uint64_t{bufferNumber} + 1) - At(bufferNumber));
        return samplesResult;
    }
    EKVStatus WriteSequenceTasks(bool, unsigned ringOffset, unsigned, bool resync,
                                 _VLK4RegSequenceTask* tasks) override
    {
        resyncs.push_back(resync);
        // The write of the position goes first, so that the read after it in the same slot sees it.
        tasks[0] = resync || mFirst ? VLK4WriteTask(mPosition, ringOffset)
                                    : VLK4WriteTask(mPosition + 1, ringOffset);
        tasks[1] = VLK4ReadTask(mPosition);
        mFirst = false;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus ReadSequenceTasks(bool, unsigned ringOffset, _VLK4RegSequenceTask* tasks, int& drift) override
    {
        int64_t difference = static_cast<int64_t>(tasks[1].readBack) - ringOffset;
        if (difference > static_cast<int64_t>(mRingSize / 2))
        {
            difference -= mRingSize;
        }
        else if (difference < -static_cast<int64_t>(mRingSize / 2))
        {
            difference += mRingSize;
        }
        drift = static_cast<int>(difference);
        return EKV_STATUS_SUCCESS;
    }

private:
    uint64_t At(uint64_t frame) const
    {
        return mNumerator > 0
                   ? frame * 48000 * static_cast<uint64_t>(mDenominator) / static_cast<uint64_t>(mNumerator)
                   : 0;
    }

    const uint32_t mPosition;
    const uint32_t mRingAddress;
    const uint32_t mRingSize;
    const uint32_t mSampleSize;
    int64_t mNumerator = 30000;
    int64_t mDenominator = 1001;
    bool mFirst = true;
};

// The board's audio ring hardware behind the block's position register: the position moves on by one
// frame's bytes at every tick of the sequence clock, a write sets it, and the test's knob adds a drift.
class VLK4AudioRingHardware
{
public:
    VLK4AudioRingHardware(SimPCIFunction& board, uint32_t positionRegister, uint32_t ringSize,
                          uint32_t bytesPerTick)
        : mBoard(board), mRingSize(ringSize), mBytesPerTick(bytesPerTick)
    {
        board.Registers().SetWriteHook(positionRegister, 1,
                                       [this](uint32_t, uint32_t value)
                                       {
                                           std::lock_guard<std::mutex> hold(mLock);
                                           mAnchor = value;
                                           mAnchorTick = mBoard.SequenceClock().Ticks();
                                           mDrift = 0;
                                       });
        board.Registers().SetReadHook(
            positionRegister, 1,
            [this](uint32_t)
            {
                std::lock_guard<std::mutex> hold(mLock);
                const uint64_t ticks = mBoard.SequenceClock().Ticks() - mAnchorTick;
                const int64_t position = static_cast<int64_t>(mAnchor + ticks * mBytesPerTick) + mDrift;
                return static_cast<uint32_t>((position % mRingSize + mRingSize) % mRingSize);
            });
    }

    // The ring position runs ahead by this many bytes from now until the next write of the position.
    void InjectDrift(int64_t bytes)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mDrift = bytes;
    }

private:
    SimPCIFunction& mBoard;
    const int64_t mRingSize;
    const uint64_t mBytesPerTick;
    std::mutex mLock;
    uint64_t mAnchor = 0;
    uint64_t mAnchorTick = 0;
    int64_t mDrift = 0;
};
