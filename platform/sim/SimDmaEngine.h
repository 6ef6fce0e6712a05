#pragma once

// One descriptor-chain DMA engine of a board's DMA back end, as the driver drives it. Its registers lie in
// window 0 from its capability register C on:
//
//   C + 0  capability: bit 0 present, bit 1 card to system (clear: system to card), bits 8-15 the engine
//          number, bits 16-21 n, the card address space being 2^n bytes
//   C + 1  control and status. Write: bit 0 interrupt enable and bit 11 interrupt at the end of the chain
//          (both kept), bit 8 start the chain, bit 9 abort, bit 1 acknowledge the interrupt. Read: bits 0
//          and 11 as kept, bit 1 interrupt pending, bit 2 running, bit 4 the last chain ended at a
//          descriptor the engine could not serve
//   C + 2, C + 3  low and high half of the first descriptor's address
//   C + 4, C + 5  completion: low and high half of the bytes the last chain moved
//
// A descriptor is 32 bytes of host memory, little-endian: control (u32, 0xF in its low bits marks the
// last), byte count (u32), system address (u64), card address (u64), next descriptor (u64, 0 in the last).
// Host memory is reached by identity. The engine walks the chain on a thread of its own, copies each
// segment in its direction, and at the end of the chain stores the completion words and, when asked for,
// raises its interrupt through the board's interrupt controller. An abort stops it between two pieces of
// a copy; the write that aborts returns once the engine no longer touches memory.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class SimCardMemory;
class SimInterruptController;
class SimRegisterSpace;

class SimDmaEngine
{
public:
    // Control and status bits.
    static constexpr uint32_t cInterruptEnable = 0x001;
    static constexpr uint32_t cInterruptPending = 0x002; // write 1: acknowledge
    static constexpr uint32_t cRunning = 0x004;
    static constexpr uint32_t cChainError = 0x010;
    static constexpr uint32_t cStart = 0x100;
    static constexpr uint32_t cAbort = 0x200;
    static constexpr uint32_t cInterruptAtEnd = 0x800;

    // Installs its register hooks in the DMA window.
    SimDmaEngine(unsigned number, bool cardToSystem, uint32_t capabilityRegister, SimRegisterSpace& window,
                 SimCardMemory& card, SimInterruptController& interrupts);
    ~SimDmaEngine();

    SimDmaEngine(const SimDmaEngine&) = delete;
    SimDmaEngine& operator=(const SimDmaEngine&) = delete;

    unsigned Number() const;
    bool CardToSystem() const;
    uint32_t CapabilityRegister() const;

    // A test's switch: the next chain started hangs, running and moving nothing, until it is aborted.
    void HangNextChain();
    // The board leaves the bus: a chain in progress stops as by an abort.
    void Halt();

    bool Running() const;
    uint64_t ChainsStarted() const;
    uint64_t Aborts() const;
    // Writes that reached the engine's registers from the bus.
    uint64_t RegisterWrites() const;

private:
    struct Walk
    {
        uint64_t moved;
        bool error;
    };

    uint32_t Capability() const;
    uint32_t Status() const;
    void WriteControl(uint32_t value);
    // Called with mLock held: stops a chain that is started or running and waits until it has.
    void AbortLocked(std::unique_lock<std::mutex>& lock);
    void Run();
    Walk WalkChain(uint64_t address);
    bool Copy(uint64_t card, uint64_t system, uint64_t length);

    const unsigned mNumber;
    const bool mCardToSystem;
    const uint32_t mCapabilityRegister;
    SimRegisterSpace& mWindow;
    SimCardMemory& mCard;
    SimInterruptController& mInterrupts;

    mutable std::mutex mLock;
    std::condition_variable mWake;    // the thread: a chain to start, or the end
    std::condition_variable mStopped; // an abort: the chain has stopped
    uint32_t mControl;                // the kept bits
    bool mPending;
    bool mRunning;
    bool mError;
    bool mStartRequested;
    bool mHangNext;  // the next chain started hangs
    bool mHangChain; // the chain just started hangs
    bool mStop;
    uint64_t mChain;
    uint64_t mMoved;
    uint64_t mChains;
    uint64_t mAborts;
    std::atomic<bool> mAbortRequested;
    std::atomic<uint64_t> mWrites;
    std::thread mThread; // started with the first chain
};
