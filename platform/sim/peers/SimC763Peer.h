#pragma once

// The C763 video processor behind its window of 128 register words: word 0 selects one of ten banks of
// 128 eight-bit registers, and words 0 to 7 are the same whatever the bank. Beside the plain registers
// the chip has memories reached through ports: gamma data bytes ("GMDT", bank 1 register 82) land at
// the gamma address ("GMAD", register 81), low byte then bits 8 and 9, and the address advances after
// each entry, in the table that "GMCT" (registers 78 and 79) opens: full table 1, full table 2 or the
// eight interpolated tables; a "LUTWR" write (bank 6 register 41) stores "LUTCOEF" (registers 37 to 40,
// least significant first) at "LUTWAD" (register 36) in the 64-entry coefficient RAM. Every access is
// logged for tests.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SimRegisterSpace;

class SimC763Peer
{
public:
    static constexpr uint32_t cWindow = 128;
    static constexpr uint32_t cBanks = 10;
    static constexpr uint32_t cGlobalRegisters = 8;
    static constexpr uint32_t cFullGammaEntries = 256;
    static constexpr uint32_t cInterpolatedGammaEntries = 32;
    static constexpr uint32_t cInterpolatedGammaTables = 8;
    static constexpr uint32_t cCoefficients = 64;

    struct Access
    {
        bool write;
        uint8_t bank; // the bank selected at the time
        uint8_t reg;
        uint8_t value;
    };

    SimC763Peer(SimRegisterSpace& registers, uint32_t base);

    // Claims the window on the peer's register space; the peer lives as long as the hooks.
    static void Install(const std::shared_ptr<SimC763Peer>& peer);

    uint32_t Base() const;
    // A register of a bank as the chip holds it (the global ones whatever the bank).
    uint8_t Register(uint32_t bank, uint32_t reg) const;
    // Entry of full table 1 or 2.
    uint16_t FullGamma(uint32_t table, uint32_t entry) const;
    uint16_t InterpolatedGamma(uint32_t table, uint32_t entry) const;
    uint32_t Coefficient(uint32_t index) const;
    std::vector<Access> Log() const;
    void ClearLog();

private:
    uint32_t Read(uint32_t reg);
    void Write(uint32_t reg, uint32_t value);
    uint8_t& Cell(uint32_t bank, uint32_t reg);
    uint8_t Selected() const;

    SimRegisterSpace& mRegisters;
    const uint32_t mBase;
    mutable std::mutex mLock;
    uint8_t mBankRegisters[cBanks][cWindow] = {};
    uint16_t mFullGamma[2][cFullGammaEntries] = {};
    uint16_t mInterpolatedGamma[cInterpolatedGammaTables * cInterpolatedGammaEntries] = {};
    uint32_t mCoefficients[cCoefficients] = {};
    uint32_t mGammaAddress = 0;
    bool mGammaHighByte = false;
    uint8_t mGammaLow = 0;
    std::vector<Access> mLog;
};
