#pragma once

// The external reference detector of the sync generators: one status word the hardware fills (bits 0-2
// the line code, 4-7 the rate code, 12 progressive) and the bus can only read; a write leaves it as it is.
// A test sets what arrives on the reference input.

#include <atomic>
#include <cstdint>
#include <memory>

class SimRegisterSpace;

class SimExternalReferencePeer
{
public:
    // Claims the status register with the peer's hooks; the peer lives as long as they do.
    static std::shared_ptr<SimExternalReferencePeer> Install(SimRegisterSpace& registers,
                                                             uint32_t statusRegister);

    SimExternalReferencePeer();

    // What the detector reports; all 0 is no reference.
    void SetReference(uint32_t linesCode, uint32_t rateCode, bool progressive);
    // The whole word, bits the detector never sets included.
    void SetStatusWord(uint32_t word);
    uint32_t StatusWord() const;

private:
    std::atomic<uint32_t> mStatus;
};
