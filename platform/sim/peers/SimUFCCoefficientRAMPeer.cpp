/*
 * Models an indirect memory: the host writes an address word, then moves coefficients through a
 * data word. The hooks set up by Install route both words to one peer, whose current address
 * decides where a data write or read lands. A mutex keeps that address, the memory and the log in
 * step between host accesses and test queries.
 */
#include "platform/sim/peers/SimUFCCoefficientRAMPeer.h"

#include "platform/sim/SimRegisterSpace.h"

namespace
{

constexpr uint32_t cMemoryTypeBit = 1u << 28;
constexpr uint32_t cAddressMask = 0x1FFFF;

uint32_t ProcessorOf(uint32_t address)
{
    return (address >> 16) & 1u;
}

uint32_t FilterOf(uint32_t address)
{
    return (address >> 8) & 0x3Fu;
}

uint32_t CoefficientOf(uint32_t address)
{
    return address & 0xFu;
}

} // namespace

std::shared_ptr<SimUFCCoefficientRAMPeer> SimUFCCoefficientRAMPeer::Install(SimRegisterSpace& registers,
                                                                            uint32_t base)
{
    auto peer = std::make_shared<SimUFCCoefficientRAMPeer>();
    peer->mpRegisters = &registers;
    peer->mBase = base;
    registers.SetWriteHook(base + cAddressWord, 1,
                           [peer](uint32_t, uint32_t value) { peer->WriteAddress(value); });
    registers.SetWriteHook(base + cDataWord, 1, [peer](uint32_t, uint32_t value) { peer->WriteData(value); });
    registers.SetReadHook(base + cDataWord, 1, [peer](uint32_t) { return peer->ReadData(); });
    return peer;
}

void SimUFCCoefficientRAMPeer::SetMemoryIsRAM(SimRegisterSpace& registers, uint32_t base, bool ram)
{
    const uint32_t word = registers.Peek(base);
    registers.Poke(base, ram ? (word | cMemoryTypeBit) : (word & ~cMemoryTypeBit));
}

size_t SimUFCCoefficientRAMPeer::Index(uint32_t processor, uint32_t filter, uint32_t coefficient)
{
    // Processor 1, filter 5, coefficient 3 gives (1 * 64 + 5) * 16 + 3 = 1107, and the last entry
    // is 2047. Arguments are not checked, so callers must keep each below its count.
    return (static_cast<size_t>(processor) * cFilters + filter) * cCoefficients + coefficient;
}

void SimUFCCoefficientRAMPeer::WriteAddress(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Address 0x10503 selects processor 1, filter 5, coefficient 3. The register gets the masked
    // address, while the log keeps the value as the host wrote it.
    mAddress = value & cAddressMask;
    mpRegisters->Poke(mBase + cAddressWord, mAddress);
    mLog.push_back({cAddressWord, value, ProcessorOf(mAddress), FilterOf(mAddress), CoefficientOf(mAddress)});
}

void SimUFCCoefficientRAMPeer::WriteData(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    const uint32_t processor = ProcessorOf(mAddress);
    const uint32_t filter = FilterOf(mAddress);
    const uint32_t coefficient = CoefficientOf(mAddress);
    mMemory[Index(processor, filter, coefficient)] = value;
    mWritten[Index(processor, filter, coefficient)] = true;
    mLog.push_back({cDataWord, value, processor, filter, coefficient});
    // The coefficient number wraps within its four bits.
    mAddress = (mAddress & ~0xFu) | ((coefficient + 1) & 0xFu);
    // Shows the host the advanced address: after a data write at 0x1050F it is 0x10500, so the
    // next filter needs a new address write.
    mpRegisters->Poke(mBase + cAddressWord, mAddress);
    mpRegisters->Poke(mBase + cDataWord, value);
}

uint32_t SimUFCCoefficientRAMPeer::ReadData() const
{
    std::lock_guard<std::mutex> hold(mLock);
    // A read does not advance the address. Straight after a data write it gives the next
    // coefficient, not the one just stored.
    return mMemory[Index(ProcessorOf(mAddress), FilterOf(mAddress), CoefficientOf(mAddress))];
}

int32_t SimUFCCoefficientRAMPeer::Coefficient(uint32_t processor, uint32_t filter, uint32_t coefficient) const
{
    std::lock_guard<std::mutex> hold(mLock);
    return static_cast<int32_t>(mMemory[Index(processor, filter, coefficient)]);
}

// Tells a coefficient written as 0 from one never written, since the memory holds 0 for both.
bool SimUFCCoefficientRAMPeer::Written(uint32_t processor, uint32_t filter, uint32_t coefficient) const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mWritten[Index(processor, filter, coefficient)];
}

std::vector<SimUFCCoefficientRAMPeer::Write> SimUFCCoefficientRAMPeer::Log() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mLog;
}

void SimUFCCoefficientRAMPeer::ClearLog()
{
    std::lock_guard<std::mutex> hold(mLock);
    mLog.clear();
}
