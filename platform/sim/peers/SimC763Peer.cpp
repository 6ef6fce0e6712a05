/*
 * Simulates a video chip with banked byte registers behind a window of the register space. The
 * hooks turn a register number into a window offset and pass it to Read or Write, which apply the
 * bank held in word 0 and log the access. Write also drives two ports: pairs of gamma bytes become
 * table entries, and a strobe copies four coefficient bytes into RAM. For gamma, the port must be
 * opened and the address set before the data bytes arrive. The test accessors look at the same
 * state under the same lock without logging.
 */
#include "platform/sim/peers/SimC763Peer.h"

#include "platform/sim/SimRegisterSpace.h"

namespace
{

constexpr uint32_t cBankSelect = 0;
constexpr uint32_t cGammaBank = 1;
constexpr uint32_t cGammaControlLow = 78;
constexpr uint32_t cGammaControlHigh = 79;
constexpr uint32_t cGammaAddress = 81;
constexpr uint32_t cGammaData = 82;
constexpr uint32_t cCoefficientBank = 6;
constexpr uint32_t cCoefficientAddress = 36;
constexpr uint32_t cCoefficientData = 37;
constexpr uint32_t cCoefficientWrite = 41;

// "GMCT" bit 10 opens the table port; bits 12 and 13 choose the tables.
constexpr uint32_t cGammaPortOpen = 0x0400;
constexpr uint32_t cGammaFull1 = 0x2000;
constexpr uint32_t cGammaFull2 = 0x1000;

} // namespace

SimC763Peer::SimC763Peer(SimRegisterSpace& registers, uint32_t base) : mRegisters(registers), mBase(base) {}

// Takes the shared pointer because both hooks capture it, which keeps the peer alive for as long
// as either hook exists.
void SimC763Peer::Install(const std::shared_ptr<SimC763Peer>& peer)
{
    SimRegisterSpace& registers = peer->mRegisters;
    registers.SetReadHook(peer->mBase, cWindow,
                          [peer](uint32_t reg) { return peer->Read(reg - peer->mBase); });
    registers.SetWriteHook(peer->mBase, cWindow,
                           [peer](uint32_t reg, uint32_t value) { peer->Write(reg - peer->mBase, value); });
}

uint32_t SimC763Peer::Base() const
{
    return mBase;
}

// The caller must hold mLock. The result can be any byte value, so it has to be checked against
// cBanks before it indexes a bank.
uint8_t SimC763Peer::Selected() const
{
    return mBankRegisters[0][cBankSelect];
}

// Registers below cGlobalRegisters live in row 0 whatever the bank. For the others the caller must
// have checked that the bank exists, since no bounds are tested here.
uint8_t& SimC763Peer::Cell(uint32_t bank, uint32_t reg)
{
    return mBankRegisters[reg < cGlobalRegisters ? 0 : bank][reg];
}

uint32_t SimC763Peer::Read(uint32_t reg)
{
    std::lock_guard<std::mutex> hold(mLock);
    const uint8_t bank = Selected();
    // A bank the chip lacks reads as nothing: the real chip ignores the bank bits past 9.
    const uint8_t value = reg < cGlobalRegisters || bank < cBanks ? Cell(bank, reg) : 0;
    mLog.push_back({false, bank, static_cast<uint8_t>(reg), value});
    return value;
}

void SimC763Peer::Write(uint32_t reg, uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Taken before the store, so a write to the bank select is logged under the bank it replaces.
    const uint8_t bank = Selected();
    const uint8_t byte = static_cast<uint8_t>(value & 0xFF);
    mLog.push_back({true, bank, static_cast<uint8_t>(reg), byte});
    // The write is logged but dropped. Global registers still get through, so a driver can always
    // select a valid bank again.
    if (reg >= cGlobalRegisters && bank >= cBanks)
    {
        return;
    }
    Cell(bank, reg) = byte;
    if (bank == cGammaBank && reg == cGammaAddress)
    {
        mGammaAddress = byte;
        // Setting the address restarts the byte pair; a low byte still waiting for its high byte
        // is abandoned.
        mGammaHighByte = false;
    }
    else if (bank == cGammaBank && reg == cGammaData)
    {
        const uint32_t control = mBankRegisters[cGammaBank][cGammaControlLow] |
                                 (static_cast<uint32_t>(mBankRegisters[cGammaBank][cGammaControlHigh]) << 8);
        // With the port closed the byte stays in the plain register, and neither the address nor
        // the byte order moves.
        if ((control & cGammaPortOpen) == 0)
        {
            return;
        }
        if (!mGammaHighByte)
        {
            mGammaLow = byte;
            mGammaHighByte = true;
            return;
        }
        // Only two bits of the second byte count: 0x34 then 0xFE gives 0x234.
        const uint16_t entry = static_cast<uint16_t>(mGammaLow | ((byte & 0x3u) << 8));
        const uint32_t address = mGammaAddress & 0xFF;
        const bool full1 = (control & cGammaFull1) != 0;
        const bool full2 = (control & cGammaFull2) != 0;
        if (full1 && full2)
        {
            // The eight tables lie end to end in one array of 256, so address 69 is entry 5 of
            // table 2 (2 * 32 + 5).
            mInterpolatedGamma[address] = entry;
        }
        else if (full1)
        {
            mFullGamma[0][address] = entry;
        }
        else if (full2)
        {
            mFullGamma[1][address] = entry;
        }
        mGammaHighByte = false;
        // Advances even when neither table bit is set and the entry was discarded. After 255 the
        // address wraps to 0, and the address register follows so that a read shows the new
        // position.
        mGammaAddress = (address + 1) & 0xFF;
        mBankRegisters[cGammaBank][cGammaAddress] = static_cast<uint8_t>(mGammaAddress);
    }
    else if (bank == cCoefficientBank && reg == cCoefficientWrite && byte != 0)
    {
        uint32_t coefficient = 0;
        // Runs from the highest register down, so the first byte ends up least significant: 0x78,
        // 0x56, 0x34, 0x12 give 0x12345678.
        for (uint32_t i = 4; i-- > 0;)
        {
            coefficient = (coefficient << 8) | mBankRegisters[cCoefficientBank][cCoefficientData + i];
        }
        // The modulo keeps the index inside the RAM; address 70 writes entry 6.
        mCoefficients[mBankRegisters[cCoefficientBank][cCoefficientAddress] % cCoefficients] = coefficient;
    }
}

uint8_t SimC763Peer::Register(uint32_t bank, uint32_t reg) const
{
    std::lock_guard<std::mutex> hold(mLock);
    if (reg >= cWindow || bank >= cBanks)
    {
        return 0;
    }
    return mBankRegisters[reg < cGlobalRegisters ? 0 : bank][reg];
}

uint16_t SimC763Peer::FullGamma(uint32_t table, uint32_t entry) const
{
    std::lock_guard<std::mutex> hold(mLock);
    // Full tables are numbered from 1, unlike the interpolated ones, which start at 0. Anything
    // out of range reads as 0.
    return table >= 1 && table <= 2 && entry < cFullGammaEntries ? mFullGamma[table - 1][entry] : 0;
}

uint16_t SimC763Peer::InterpolatedGamma(uint32_t table, uint32_t entry) const
{
    std::lock_guard<std::mutex> hold(mLock);
    return table < cInterpolatedGammaTables && entry < cInterpolatedGammaEntries
               ? mInterpolatedGamma[table * cInterpolatedGammaEntries + entry]
               : 0;
}

uint32_t SimC763Peer::Coefficient(uint32_t index) const
{
    std::lock_guard<std::mutex> hold(mLock);
    return index < cCoefficients ? mCoefficients[index] : 0;
}

std::vector<SimC763Peer::Access> SimC763Peer::Log() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mLog;
}

void SimC763Peer::ClearLog()
{
    std::lock_guard<std::mutex> hold(mLock);
    mLog.clear();
}
