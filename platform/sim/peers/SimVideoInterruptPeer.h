#pragma once

// A video interrupt block of the older boards: 32 video interrupts, each with its bit in an enable word
// (plain storage), an active word and a clear word. An interrupt the board raises latches in the active
// word while it is enabled; writing ones to the clear word clears those active bits, as the hardware's
// write-one-to-clear does; the clear word keeps what was last written. No board of the simulator carries
// the block: a test places it where it likes.

#include <cstdint>
#include <memory>
#include <mutex>

class SimRegisterSpace;

class SimVideoInterruptPeer
{
public:
    static constexpr uint32_t cEnable = 0;
    static constexpr uint32_t cActive = 1;
    static constexpr uint32_t cClear = 2;

    static std::shared_ptr<SimVideoInterruptPeer> Install(SimRegisterSpace& registers, uint32_t base);

    // The board raises these interrupts; only the enabled ones latch.
    void Raise(uint32_t interrupts);

private:
    SimVideoInterruptPeer(SimRegisterSpace& registers, uint32_t base);

    uint32_t ReadActive();
    void WriteClear(uint32_t value);

    SimRegisterSpace& mRegisters;
    const uint32_t mBase;
    std::mutex mLock;
    uint32_t mActive = 0;
};
