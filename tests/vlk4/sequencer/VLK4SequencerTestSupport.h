#pragma once

// What the sequencer's tests share: a track whose answers the test sets and whose calls it records, the
// sequencer's own pass signal, and a simulated Pemto on a manual clock with its device opened through the
// driver.

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVThread.h"
#include "platform/iokit/kernel/KernelClock.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestAccess.h"
#include "tests/vlk4/sequencer/VLK4TrackLogWatch.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/sequencer/VLK4Sequencer.h"
#include "vlk4/sequencer/VLK4SequencerTrack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

// A register task for a plain register of the board, in every state, at stage 0.
inline _VLK4RegSequenceTask VLK4WriteTask(uint32_t reg, uint32_t value)
{
    return {1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, reg, value, 0xFFFFFFFFu, 0};
}

inline _VLK4RegSequenceTask VLK4ReadTask(uint32_t reg)
{
    return {2, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, reg, 0, 0xFFFFFFFFu, 0};
}

// A track of the test's own. Its answers are set before the sequencer prepares (the valid count also
// while it runs); every call is recorded. The sequencer calls it on its own thread, so everything is
// guarded by the track's lock.
class VLK4TestTrack : public VLK4SequencerTrack
{
public:
    struct Call
    {
        std::string what;
        unsigned slot;
        VLK4SequencerData data;
    };

    explicit VLK4TestTrack(VLK4SequencerTrackType type = VLK4_SequencerTrackType_Register, unsigned id = 0)
    {
        mTrackType = type;
        mTrackID = id;
    }

    // Answers.
    unsigned tasks = 0;
    unsigned depth = 0;
    unsigned advance = 0;
    unsigned flags = 0;
    bool taskInit = false;
    bool taskWrite = false;
    bool taskRead = false;
    bool seqState = false;
    bool slotValid = false;
    bool slotDone = false;
    EKVStatus prepareResult = EKV_STATUS_SUCCESS;
    EKVStatus taskInitResult = EKV_STATUS_SUCCESS;
    // The track's own drop count that SequenceState reports.
    unsigned ownDrops = 0;
    // What the track's run holds: set once per slot while preparing, and per queueing (with the count of
    // slots this track has let write so far).
    std::function<void(unsigned slot, _VLK4RegSequenceTask* run)> init;
    std::function<void(unsigned slot, unsigned written, _VLK4RegSequenceTask* run)> write;

    // The valid count answered from now on.
    void SetValid(unsigned valid)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mValid = valid;
    }
    // The valid count of the track's next queueings, in turn; after them SetValid's.
    void QueueValid(std::vector<unsigned> counts)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mValidQueue = std::move(counts);
    }
    // The next TaskWrite waits, inside the sequencer's pass, until Unblock.
    void BlockNextWrite()
    {
        std::lock_guard<std::mutex> hold(mLock);
        mBlockWrite = true;
    }
    bool WaitUntilBlocked()
    {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, std::chrono::seconds(60), [this] { return mBlocked; });
    }
    void Unblock()
    {
        std::lock_guard<std::mutex> hold(mLock);
        mBlockWrite = false;
        mChanged.notify_all();
    }
    bool WriteReturned()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mWriteReturned;
    }

    // Makes the sequencer run a pass, as a track may.
    void Kick()
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (mpClock != nullptr)
        {
            mpClock->Signal();
        }
    }

    std::vector<Call> Calls(const std::string& what)
    {
        std::lock_guard<std::mutex> hold(mLock);
        std::vector<Call> found;
        for (const Call& call : mCalls)
        {
            if (call.what == what)
            {
                found.push_back(call);
            }
        }
        return found;
    }
    size_t Count(const std::string& what) { return Calls(what).size(); }
    // The read-back word of the first task of each slot read, in order.
    std::vector<std::pair<unsigned, uint32_t>> ReadBacks()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mReadBacks;
    }
    // The values written, by the order of writing.
    std::vector<std::pair<unsigned, uint32_t>> Written()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mWritten;
    }

    unsigned GetTrackAdvance() override { return advance; }
    unsigned GetTrackFlags() override { return flags; }
    unsigned NumTasksRequired() override
    {
        Record("NumTasks", 0, nullptr);
        return tasks;
    }
    unsigned PipelineDepthRequired() override { return depth; }
    bool TaskInitRequired() override { return taskInit; }
    bool TaskWriteRequired() override { return taskWrite; }
    bool TaskReadRequired() override { return taskRead; }
    bool SeqStateRequired() override { return seqState; }
    bool SlotValidRequired() override { return slotValid; }
    bool SlotDoneRequired() override { return slotDone; }

    EKVStatus Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                      int64_t rateDenominator, EKVEvent* clockEvent) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        VLK4SequencerData data{};
        data.slot = queueSize;
        data.state = mode;
        data.time = rateNumerator;
        data.interruptTime = rateDenominator;
        mCalls.push_back({"Prepare", queueSize, data});
        mpClock = clockEvent;
        return prepareResult;
    }
    EKVStatus Start(int64_t time) override
    {
        Record("Start", static_cast<unsigned>(time), nullptr);
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus Stop(int64_t time) override
    {
        Record("Stop", static_cast<unsigned>(time), nullptr);
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus Flush(VLK4SequencerData* data) override
    {
        Record("Flush", data->slot, data);
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus TaskInit(unsigned slot, _VLK4RegSequenceTask* run) override
    {
        Record("TaskInit", slot, nullptr);
        if (init)
        {
            init(slot, run);
        }
        return taskInitResult;
    }
    EKVStatus TaskWrite(unsigned slot, _VLK4RegSequenceTask* run) override
    {
        std::unique_lock<std::mutex> hold(mLock);
        if (mBlockWrite)
        {
            mBlocked = true;
            mChanged.notify_all();
            mChanged.wait(hold, [this] { return !mBlockWrite; });
        }
        mCalls.push_back({"TaskWrite", slot, {}});
        if (write)
        {
            write(slot, mWrites, run);
            mWritten.push_back({slot, run[0].value});
        }
        mWrites++;
        mWriteReturned = mBlocked;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus TaskRead(unsigned slot, _VLK4RegSequenceTask* run) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        mCalls.push_back({"TaskRead", slot, {}});
        if (tasks > 0)
        {
            mReadBacks.push_back({slot, run[0].readBack});
        }
        return EKV_STATUS_SUCCESS;
    }
    unsigned TaskValid(unsigned slot) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        mCalls.push_back({"TaskValid", slot, {}});
        if (!mValidQueue.empty())
        {
            const unsigned valid = mValidQueue.front();
            mValidQueue.erase(mValidQueue.begin());
            return valid;
        }
        return mValid;
    }
    EKVStatus SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        mCalls.push_back({"SequenceState", data->slot, *data});
        trackData->validSlot = mLastValid;
        trackData->completeSlot = mLastDone;
        trackData->dropCount = ownDrops;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus SlotValid(VLK4SequencerData* data) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        mCalls.push_back({"SlotValid", data->slot, *data});
        mLastValid = data->slot;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus SlotDone(VLK4SequencerData* data) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        mCalls.push_back({"SlotDone", data->slot, *data});
        mLastDone = data->slot;
        return EKV_STATUS_SUCCESS;
    }
    // The clock event may go with the sequencer: Kick no longer reaches it.
    void SlotTasksFreed() override
    {
        std::lock_guard<std::mutex> hold(mLock);
        mCalls.push_back({"SlotTasksFreed", 0, {}});
        mpClock = nullptr;
    }

private:
    void Record(const char* what, unsigned slot, const VLK4SequencerData* data)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mCalls.push_back({what, slot, data != nullptr ? *data : VLK4SequencerData{}});
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Call> mCalls;
    std::vector<std::pair<unsigned, uint32_t>> mReadBacks;
    std::vector<std::pair<unsigned, uint32_t>> mWritten;
    std::vector<unsigned> mValidQueue;
    unsigned mValid = 1;
    unsigned mWrites = 0;
    unsigned mLastValid = 0;
    unsigned mLastDone = 0;
    bool mBlockWrite = false;
    bool mBlocked = false;
    bool mWriteReturned = false;
    EKVEvent* mpClock = nullptr;
};

// The sequencer's group of the shared debug log: callers look for texts that name their own sequencer.
class VLK4SequencerLogWatch : public VLK4TrackLogWatch
{
public:
    static constexpr int32_t cGroup = 28;

    VLK4SequencerLogWatch() : VLK4TrackLogWatch(cGroup) {}
};

// A pass of the sequencer's loop that began after this call: the pass signal is cleared, the loop woken,
// and the second signal waited for, since the first may end a pass that was already under way.
inline void VLK4WaitForFreshPass(VLK4Sequencer& sequencer)
{
    EKVEvent& passed = VLK4SequencerTestAccess::PassDone(sequencer);
    for (int i = 0; i < 2; i++)
    {
        passed.Clear();
        VLK4SequencerTestAccess::Clock(sequencer).Signal();
        ASSERT_EQ(2, passed.WaitForSignal(60000)) << "the sequencer made no pass";
    }
}

// One tick of the board's manual clock, served by the driver, then the passes that take it in: the first
// that saw it (harvests) and one more (queues what the harvest freed).
inline void VLK4TickAndTakeIn(VLK4Sequencer& sequencer, SimPCIFunction& board)
{
    const uint64_t tick = board.SequenceClock().Ticks() + 1;
    ASSERT_TRUE(board.SequenceClock().Tick());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;)
    {
        VLK4SequencerStatus status{};
        ASSERT_EQ(2, sequencer.GetStatus(status));
        if (status.interruptTime >= static_cast<int64_t>(tick))
        {
            break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no pass saw tick " << tick;
        VLK4WaitForFreshPass(sequencer);
    }
    VLK4WaitForFreshPass(sequencer);
}

// A simulated Pemto on a manual clock, its device opened through the driver, and a sequencer on it
// clocked by the output frame interrupt.
class VLK4SequencerFixture : public ::testing::Test
{
protected:
    // Plain registers of the board that no block uses.
    static constexpr uint32_t cWritten = 0x3000;
    static constexpr uint32_t cRead = 0x3001;
    // The Pemto's first sequencer control block among the driver's virtual registers (feature tables).
    static constexpr uint32_t cBlock = 0x8000000 + 16384;
    static constexpr uint32_t cBlockSpacing = 64;

    explicit VLK4SequencerFixture(const char* name = "SequencerTest") : mBoard("Pemto"), mSequencer(name) {}

    void SetUp() override
    {
        DeviceInformationType info = mBoard.Device();
        info.deviceType = VLK4_DeviceType_Pemto;
        ASSERT_EQ(2, mDevice.Initialize(info));
        ASSERT_EQ(2, mDevice.Open());
        ASSERT_EQ(2, mSequencer.Initialize(&mDevice));
        ASSERT_EQ(2, mSequencer.SetClockSource(VLK4_InterruptSource_VideoOutput));
    }

    void TearDown() override
    {
        mSequencer.Release();
        mDevice.Close();
        LetClockRun();
    }

    // While the kernel clock stands still the driver's wait for a DMA engine's completion cannot run out
    // on a loaded machine. A running sequence needs it running: the driver's interrupt waits end by it.
    void HoldClock()
    {
        if (!mClockHeld)
        {
            KernelClockHold();
            mClockHeld = true;
        }
    }
    void LetClockRun()
    {
        if (mClockHeld)
        {
            KernelClockRelease();
            mClockHeld = false;
        }
    }

    SimPCIFunction& Board() { return mBoard.Hardware(); }

    // A word of the driver's virtual registers, read through the driver.
    uint32_t Virtual(uint32_t reg)
    {
        unsigned value = 0xDEADBEEF;
        EXPECT_EQ(2,
                  mDevice.GetDeviceControl()->GetRegisterCache()->RegisterRead(reg, &value, 0xFFFFFFFFu, 0));
        return value;
    }

    VLK4SequencerStatus Status()
    {
        VLK4SequencerStatus status{};
        EXPECT_EQ(2, mSequencer.GetStatus(status));
        return status;
    }

    void WaitForFreshPass() { VLK4WaitForFreshPass(mSequencer); }

    // One tick of the clock taken in (VLK4TickAndTakeIn). The board's read register holds 0xA000 plus the
    // tick's number while it runs.
    void Tick()
    {
        const uint64_t tick = Board().SequenceClock().Ticks() + 1;
        Board().Registers().Poke(cRead, 0xA000u + static_cast<uint32_t>(tick));
        VLK4TickAndTakeIn(mSequencer, Board());
    }

    // A message object of the test's own on the device's transport: the same task as the sequencer.
    EKVStatus OpenOther(unsigned& index, unsigned slots = 1, unsigned tasks = 1)
    {
        if (mOther.Initialize(mDevice.GetDeviceControl()->GetBaseIO()) <= 0)
        {
            return EKV_STATUS_FAILED;
        }
        return mOther.RegisterSequenceInit(&index, 0x2, slots, tasks, 32, 1);
    }
    EKVStatus CloseOther(unsigned index) { return mOther.RegisterSequenceInit(&index, 0, 0, 0, 0, 2); }

    VLK4SimulatedBoard mBoard;
    VLK4PemtoDevice mDevice;
    VLK4LocalMessage mOther;
    // Tracks outlive the sequencer that calls them.
    VLK4TestTrack mWriter{VLK4_SequencerTrackType_Register, 0x21};
    VLK4TestTrack mReader{VLK4_SequencerTrackType_TimeCodeRead, 0x22};
    VLK4Sequencer mSequencer;
    bool mClockHeld = false;
};
