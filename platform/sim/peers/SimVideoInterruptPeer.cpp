/*
 * Latches raised interrupts in mActive until the host clears them; the hooks set by Install hand
 * out that latch and take the clears.
 */
#include "platform/sim/peers/SimVideoInterruptPeer.h"

#include "platform/sim/SimRegisterSpace.h"

SimVideoInterruptPeer::SimVideoInterruptPeer(SimRegisterSpace& registers, uint32_t base)
    : mRegisters(registers), mBase(base)
{
}

std::shared_ptr<SimVideoInterruptPeer> SimVideoInterruptPeer::Install(SimRegisterSpace& registers,
                                                                      uint32_t base)
{
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<SimVideoInterruptPeer> peer(new SimVideoInterruptPeer(registers, base));
    registers.SetReadHook(base + cActive, 1, [peer](uint32_t) { return peer->ReadActive(); });
    // The active word is the hardware's own: writes to it change nothing.
    registers.SetWriteHook(base + cActive, 1, [](uint32_t, uint32_t) {});
    registers.SetWriteHook(base + cClear, 1, [peer](uint32_t, uint32_t value) { peer->WriteClear(value); });
    return peer;
}

void SimVideoInterruptPeer::Raise(uint32_t interrupts)
{
    std::lock_guard<std::mutex> hold(mLock);
    // The enable word counts at the moment of the raise: enable 0x5 and interrupts 0x6 latch 0x4,
    // and enabling the lost bit later does not bring it back.
    mActive |= interrupts & mRegisters.Peek(mBase + cEnable);
}

uint32_t SimVideoInterruptPeer::ReadActive()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mActive;
}

void SimVideoInterruptPeer::WriteClear(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mRegisters.Poke(mBase + cClear, value);
    // Active 0xC with 0x4 written leaves 0x8.
    mActive &= ~value;
}
