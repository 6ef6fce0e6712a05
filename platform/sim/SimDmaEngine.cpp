/*
 * Runs one DMA engine behind register hooks: a control write starts a chain, a thread created with
 * the first start walks its descriptors and copies between host and card memory, and the outcome
 * comes back through the status and completion registers and an interrupt. mLock guards the chain
 * state that the hooks and the thread share, but it is let go during the walk, so status stays
 * readable and an abort can get in. The walk itself watches the atomic mAbortRequested between
 * pieces. An aborting caller waits for mRunning to fall, which the thread does after its last
 * copy.
 */
#include "platform/sim/SimDmaEngine.h"

#include "platform/iokit/kernel/RealtimeScheduling.h"
#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimInterruptController.h"
#include "platform/sim/SimRegisterSpace.h"

#include <algorithm>
#include <cstring>

namespace
{
enum : uint32_t
{
    kCapability = 0,
    kControl = 1,
    kChainLow = 2,
    kChainHigh = 3,
    kMovedLow = 4,
    kMovedHigh = 5,
    kRegisterCount = 6,
};

// The bits that a control write leaves readable; both must be set for the end of a chain to raise
// the interrupt.
constexpr uint32_t kKeptBits = SimDmaEngine::cInterruptEnable | SimDmaEngine::cInterruptAtEnd;
constexpr uint32_t kLastDescriptor = 0xF;
// A chain that loops back on itself ends here, as an error.
constexpr uint64_t kMaxDescriptors = uint64_t{1} << 20;
// A run is copied in pieces so that an abort is seen within a few milliseconds; the pieces are large, so
// that each copy streams as a plain memcpy of a frame does.
constexpr uint64_t kCopyPiece = uint64_t{1} << 24;

// Filled by a raw copy of host memory, so the order and width of the fields are the format itself:
// 4 + 4 + 8 + 8 + 8 = 32 bytes, without padding.
struct Descriptor
{
    uint32_t control;
    uint32_t byteCount;
    uint64_t systemAddress;
    uint64_t cardAddress;
    uint64_t next;
};
static_assert(sizeof(Descriptor) == 32);
} // namespace

SimDmaEngine::SimDmaEngine(unsigned number, bool cardToSystem, uint32_t capabilityRegister,
                           SimRegisterSpace& window, SimCardMemory& card, SimInterruptController& interrupts)
    : mNumber(number), mCardToSystem(cardToSystem), mCapabilityRegister(capabilityRegister), mWindow(window),
      mCard(card), mInterrupts(interrupts), mControl(0), mPending(false), mRunning(false), mError(false),
      mStartRequested(false), mHangNext(false), mHangChain(false), mStop(false), mChain(0), mMoved(0),
      mChains(0), mAborts(0), mAbortRequested(false), mWrites(0)
{
    const uint32_t c = capabilityRegister;
    window.SetReadHook(c + kCapability, 1, [this](uint32_t) { return Capability(); });
    window.SetReadHook(c + kControl, 1, [this](uint32_t) { return Status(); });
    // Each half is read under the lock on its own, so the two belong together only if no chain
    // starts or ends between the reads.
    window.SetReadHook(c + kMovedLow, 2,
                       [this, c](uint32_t reg)
                       {
                           std::lock_guard<std::mutex> lock(mLock);
                           return static_cast<uint32_t>(reg == c + kMovedLow ? mMoved : mMoved >> 32);
                       });
    window.SetWriteHook(c, kRegisterCount,
                        [this, c](uint32_t reg, uint32_t value)
                        {
                            // Counted before the register is looked at, so writes that change
                            // nothing count too.
                            mWrites++;
                            if (reg == c + kControl)
                            {
                                WriteControl(value);
                            }
                            else if (reg == c + kChainLow || reg == c + kChainHigh)
                            {
                                // Just stored: WriteControl reads both halves when a chain starts,
                                // so the driver must write them before the start bit.
                                mWindow.Poke(reg, value);
                            }
                            // The capability and completion registers cannot be written.
                        });
}

// Both flags are needed: mStop ends the thread's loop, and the abort flag ends a walk that is
// still copying. The join keeps the members alive until the thread has done with them; without a
// first chain there is no thread to join.
SimDmaEngine::~SimDmaEngine()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStop = true;
        mAbortRequested = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
    {
        mThread.join();
    }
}

unsigned SimDmaEngine::Number() const
{
    return mNumber;
}

bool SimDmaEngine::CardToSystem() const
{
    return mCardToSystem;
}

uint32_t SimDmaEngine::CapabilityRegister() const
{
    return mCapabilityRegister;
}

uint32_t SimDmaEngine::Capability() const
{
    // Engine 1 moving card to system reads 0x103 in the low half: present, direction, and the
    // number in bits 8-15.
    return 0x1u | (mCardToSystem ? 0x2u : 0u) | ((mNumber & 0xFFu) << 8) |
           (SimCardMemory::cAddressBits << 16);
}

uint32_t SimDmaEngine::Status() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mControl | (mPending ? cInterruptPending : 0) | (mRunning ? cRunning : 0) |
           (mError ? cChainError : 0);
}

// Serves the bits in a fixed order: abort, acknowledge, start. One write of 0xB01 therefore stops
// the running chain and starts the next with its interrupt enabled.
void SimDmaEngine::WriteControl(uint32_t value)
{
    bool acknowledged = false;
    bool started = false;
    {
        std::unique_lock<std::mutex> lock(mLock);
        // Replaced whole by each write: a start or an acknowledge must repeat the enable bits, or
        // the chain in progress ends without an interrupt.
        mControl = value & kKeptBits;
        if (value & cAbort)
        {
            // Counts abort writes even when nothing runs; Halt does not come through here and is
            // not counted.
            mAborts++;
            AbortLocked(lock);
        }
        if (value & cInterruptPending)
        {
            mPending = false;
            acknowledged = true;
        }
        // A start while a chain runs is ignored, as the engine is busy with it.
        if ((value & cStart) && !mRunning)
        {
            mRunning = true;
            mError = false;
            mMoved = 0;
            mChain = static_cast<uint64_t>(mWindow.Peek(mCapabilityRegister + kChainLow)) |
                     (static_cast<uint64_t>(mWindow.Peek(mCapabilityRegister + kChainHigh)) << 32);
            mStartRequested = true;
            // The hang belongs to the chain started now, even one that an abort ends before it begins.
            mHangChain = mHangNext;
            mHangNext = false;
            mChains++;
            // The new thread blocks on mLock until this write lets go, then finds mStartRequested
            // already set, so the first start cannot be missed.
            if (!mThread.joinable())
            {
                mThread = std::thread([this] { Run(); });
                // The engine is hardware: a busy host does not slow its copy.
                RequestRealtimeScheduling(mThread.native_handle(), RealtimeRank::DeviceEngine);
            }
            started = true;
        }
    }
    // Told once the lock is let go: woken while the writer still held it, the engine's thread would
    // only wait for it again.
    if (started)
    {
        mWake.notify_all();
    }
    if (acknowledged)
    {
        mInterrupts.AcknowledgeDma(mNumber);
    }
}

// Returns with the engine idle. The wait gives up the lock, which the thread needs to record the
// end of its chain.
void SimDmaEngine::AbortLocked(std::unique_lock<std::mutex>& lock)
{
    if (!mRunning)
    {
        return;
    }
    if (mStartRequested)
    {
        // Not picked up yet: it never begins.
        mStartRequested = false;
        mRunning = false;
        return;
    }
    mAbortRequested = true;
    mWake.notify_all();
    mStopped.wait(lock, [this] { return !mRunning; });
}

void SimDmaEngine::HangNextChain()
{
    std::lock_guard<std::mutex> lock(mLock);
    mHangNext = true;
}

void SimDmaEngine::Halt()
{
    std::unique_lock<std::mutex> lock(mLock);
    AbortLocked(lock);
}

bool SimDmaEngine::Running() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mRunning;
}

uint64_t SimDmaEngine::ChainsStarted() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mChains;
}

uint64_t SimDmaEngine::Aborts() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mAborts;
}

uint64_t SimDmaEngine::RegisterWrites() const
{
    return mWrites.load();
}

// The engine's thread: takes one start at a time, walks or hangs, and records the outcome under
// the lock before anyone is told.
void SimDmaEngine::Run()
{
    std::unique_lock<std::mutex> lock(mLock);
    for (;;)
    {
        mWake.wait(lock, [this] { return mStop || mStartRequested; });
        if (mStop)
        {
            break;
        }
        // Cleared at pickup: from here on an abort has to wait for the thread instead of just
        // cancelling the start.
        mStartRequested = false;
        Walk walk = {0, false};
        if (mHangChain)
        {
            // Hung: nothing moves until an abort (or the end) comes.
            mHangChain = false;
            mWake.wait(lock, [this] { return mStop || mAbortRequested.load(); });
        }
        else
        {
            const uint64_t chain = mChain;
            lock.unlock();
            walk = WalkChain(chain);
            lock.lock();
        }
        mMoved = walk.moved;
        // Read and cleared in one step, so a late abort does not leak into the next chain. An
        // abort that arrives after the last copy but before the lock is regained still counts, and
        // suppresses both error and interrupt.
        const bool aborted = mAbortRequested.exchange(false);
        mRunning = false;
        mError = walk.error && !aborted;
        // An aborted chain raises nothing.
        const bool raise = !aborted && (mControl & kKeptBits) == kKeptBits;
        // An earlier interrupt that was not acknowledged stays pending, even if this chain raises
        // none.
        mPending = mPending || raise;
        mStopped.notify_all();
        if (raise)
        {
            // Raised without the lock and after the results are stored, so a driver that reacts at
            // once can read the final status and start another chain.
            lock.unlock();
            mInterrupts.RaiseDma(mNumber);
            lock.lock();
        }
    }
    mRunning = false;
    mStopped.notify_all();
}

// Follows the chain from its first descriptor and reports the bytes moved and whether it ended
// badly. An abort is not an error, so each failure is checked against the abort flag.
SimDmaEngine::Walk SimDmaEngine::WalkChain(uint64_t address)
{
    Walk walk = {0, false};
    // Descriptors that continue one another in both memories are copied as one run, as the engine streams
    // them without a pause.
    uint64_t runCard = 0;
    uint64_t runSystem = 0;
    uint64_t runLength = 0;
    auto flush = [&]
    {
        const bool copied = Copy(runCard, runSystem, runLength);
        if (copied)
        {
            // Whole runs only: a 40 MiB run stopped after its first 16 MiB piece adds nothing.
            walk.moved += runLength;
        }
        runLength = 0;
        return copied;
    };
    for (uint64_t count = 0; count < kMaxDescriptors; count++)
    {
        // The collected run is dropped uncopied here, and is not in the count.
        if (mAbortRequested.load())
        {
            return walk;
        }
        if (address == 0)
        {
            flush();
            walk.error = !mAbortRequested.load();
            return walk;
        }
        Descriptor descriptor;
        std::memcpy(&descriptor, reinterpret_cast<const void*>(address), sizeof(descriptor));
        const uint64_t bytes = descriptor.byteCount;
        // Checked before the descriptor joins a run, so a bad one does not spoil the good ones
        // ahead of it. A null system address is accepted when there are no bytes to move.
        if (!SimCardMemory::Contains(descriptor.cardAddress, bytes) ||
            (bytes != 0 && descriptor.systemAddress == 0))
        {
            // What came before is moved; the engine stops at this one.
            flush();
            walk.error = !mAbortRequested.load();
            return walk;
        }
        // Both sides must continue: 4096 bytes at card 0x1000 and system 0x800000 are extended by
        // a descriptor at card 0x2000 and system 0x801000, giving one run of 8192 bytes.
        if (runLength != 0 && descriptor.cardAddress == runCard + runLength &&
            descriptor.systemAddress == runSystem + runLength)
        {
            runLength += bytes;
        }
        else
        {
            // The old run must be copied before its start is overwritten. With no run collected
            // the length is 0 and the flush succeeds without copying.
            if (!flush())
            {
                walk.error = !mAbortRequested.load();
                return walk;
            }
            runCard = descriptor.cardAddress;
            runSystem = descriptor.systemAddress;
            runLength = bytes;
        }
        if ((descriptor.control & kLastDescriptor) == kLastDescriptor || descriptor.next == 0)
        {
            // The flush comes first, so the abort flag is read after the copy that it may have cut
            // short.
            walk.error = !flush() && !mAbortRequested.load();
            return walk;
        }
        address = descriptor.next;
    }
    flush();
    walk.error = !mAbortRequested.load();
    return walk;
}

// Copies in the engine's direction, piece by piece: 40 MiB goes as 16, 16 and 8. False means an
// abort or a range the card memory refused, and earlier pieces may already have been written.
bool SimDmaEngine::Copy(uint64_t card, uint64_t system, uint64_t length)
{
    for (uint64_t done = 0; done < length; done += kCopyPiece)
    {
        if (mAbortRequested.load())
        {
            return false;
        }
        const uint64_t piece = std::min(kCopyPiece, length - done);
        auto* host = reinterpret_cast<uint8_t*>(system + done);
        const bool copied =
            mCardToSystem ? mCard.Read(card + done, host, piece) : mCard.Write(card + done, host, piece);
        if (!copied)
        {
            return false;
        }
    }
    return true;
}
