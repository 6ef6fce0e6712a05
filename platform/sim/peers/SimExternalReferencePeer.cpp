/*
 * Serves the detector's status register from one atomic word: a test sets it, the read hook
 * returns it and an empty write hook discards bus writes. No lock is needed, because the whole
 * state is that word.
 */
#include "platform/sim/peers/SimExternalReferencePeer.h"

#include "platform/sim/SimRegisterSpace.h"

namespace
{
constexpr uint32_t cLinesMask = 0x7;
constexpr uint32_t cRateShift = 4;
constexpr uint32_t cRateMask = 0xF;
constexpr uint32_t cProgressive = 1u << 12;
} // namespace

std::shared_ptr<SimExternalReferencePeer> SimExternalReferencePeer::Install(SimRegisterSpace& registers,
                                                                            uint32_t statusRegister)
{
    auto peer = std::make_shared<SimExternalReferencePeer>();
    registers.SetReadHook(statusRegister, 1, [peer](uint32_t) { return peer->StatusWord(); });
    registers.SetWriteHook(statusRegister, 1, [](uint32_t, uint32_t) {});
    return peer;
}

SimExternalReferencePeer::SimExternalReferencePeer() : mStatus(0) {}

void SimExternalReferencePeer::SetReference(uint32_t linesCode, uint32_t rateCode, bool progressive)
{
    mStatus =
        (linesCode & cLinesMask) | (rateCode & cRateMask) << cRateShift | (progressive ? cProgressive : 0);
}

void SimExternalReferencePeer::SetStatusWord(uint32_t word)
{
    mStatus = word;
}

uint32_t SimExternalReferencePeer::StatusWord() const
{
    return mStatus;
}
