/*
 * Simulates an audio capture engine by working out its position from the device clock whenever it
 * is asked, with no thread or timer. Install finds the board's block and hooks its clock, control
 * and write-head words. A control write starts or stops capture; during a run each head read is
 * computed from the ticks since the start, and after a stop it comes from the stored word. One
 * mutex keeps a start or stop from interleaving with a head read.
 */
#include "platform/sim/peers/SimAudioBufferPeer.h"

#include "platform/sim/SimDeviceClock.h"
#include "platform/sim/SimRegisterSpace.h"

#include <cstring>
#include <mutex>

namespace
{

constexpr uint32_t cControl = 0;
constexpr uint32_t cCaptureWriteOffset = 2;
constexpr uint32_t cBurstWrapCount = 3;
constexpr uint32_t cCaptureWriteHead = 16;
constexpr uint32_t cClockLow = 25;
constexpr uint32_t cClockHigh = 26;
constexpr uint32_t cCaptureEnable = 0x1;

struct Board
{
    const char* name;
    uint32_t base;
};

constexpr Board cBoards[] = {
    {"TrivakUltra", 0xC0},
    {"ZefraQuad", 0xBC0},
    {"Pemto", 0xBC0},
};

class Engine
{
public:
    Engine(SimRegisterSpace& registers, SimDeviceClock& clock, uint32_t base)
        : mRegisters(registers), mClock(clock), mBase(base)
    {
    }

    void WriteControl(uint32_t value)
    {
        std::lock_guard<std::mutex> hold(mLock);
        const bool running = (value & cCaptureEnable) != 0;
        // Only a change of the enable bit counts. Writing it again during a run keeps the original
        // start point, so the head does not jump.
        if (running && !mRunning)
        {
            mStartTicks = mClock.Ticks();
            // The offset register counts bursts, so 3 means byte 3072.
            mStartOffset = mRegisters.Peek(mBase + cCaptureWriteOffset) * SimAudioBufferPeer::cBurstBytes;
        }
        else if (!running && mRunning)
        {
            // Freezes the position reached, because ReadHead returns this stored word once
            // mRunning is false.
            mRegisters.Poke(mBase + cCaptureWriteHead, HeadLocked());
        }
        mRunning = running;
        mRegisters.Poke(mBase + cControl, value);
    }

    uint32_t ReadHead()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mRunning ? HeadLocked() : mRegisters.Peek(mBase + cCaptureWriteHead);
    }

private:
    // The caller must hold mLock. With a wrap count of 3 the ring is 4096 bytes; a start at 1024
    // plus 50 ticks (3200 bytes) makes 4224, so the head is at 128. The 64-bit addition of one
    // keeps the ring at 1024 bytes or more, so the modulo never divides by zero.
    uint32_t HeadLocked() const
    {
        const uint64_t ring =
            (static_cast<uint64_t>(mRegisters.Peek(mBase + cBurstWrapCount)) + 1) * SimAudioBufferPeer::cBurstBytes;
        const uint64_t moved = (mClock.Ticks() - mStartTicks) * SimAudioBufferPeer::cSampleBytes;
        return static_cast<uint32_t>((mStartOffset + moved) % ring);
    }

    SimRegisterSpace& mRegisters;
    SimDeviceClock& mClock;
    const uint32_t mBase;
    std::mutex mLock;
    bool mRunning = false;
    uint64_t mStartTicks = 0;
    uint64_t mStartOffset = 0;
};

} // namespace

uint32_t SimAudioBufferPeer::Base(const char* board)
{
    for (const Board& entry : cBoards)
    {
        if (board != nullptr && std::strcmp(entry.name, board) == 0)
        {
            return entry.base;
        }
    }
    // Zero doubles as "no block", which also covers a null name; Install then sets no hooks.
    return 0;
}

void SimAudioBufferPeer::Install(const char* board, SimRegisterSpace& registers, SimDeviceClock& clock)
{
    const uint32_t base = Base(board);
    if (base == 0)
    {
        return;
    }
    // Both engine hooks share ownership of this object, but it refers to the registers and the
    // clock by reference, so those must outlive the hooks.
    auto engine = std::make_shared<Engine>(registers, clock, base);
    SimDeviceClock* ticks = &clock;
    registers.SetReadHook(base + cClockLow, 1,
                          [ticks](uint32_t) { return static_cast<uint32_t>(ticks->Ticks()); });
    registers.SetReadHook(base + cClockHigh, 1,
                          [ticks](uint32_t) { return static_cast<uint32_t>(ticks->Ticks() >> 32); });
    registers.SetWriteHook(base + cControl, 1, [engine](uint32_t, uint32_t value) { engine->WriteControl(value); });
    registers.SetReadHook(base + cCaptureWriteHead, 1, [engine](uint32_t) { return engine->ReadHead(); });
}
