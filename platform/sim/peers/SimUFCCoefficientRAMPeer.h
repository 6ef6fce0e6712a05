#pragma once

// The coefficient RAM of an up/down/cross converter block: words 46 (address: processor bit 16, filter bits
// 8-13, coefficient bits 0-3) and 47 (data) of the block. A data write stores at the address and advances
// its coefficient number, as the hardware does; a data read gives the coefficient at the address. Every
// write to either word is logged. Word 0 bit 28 (RAM 1, ROM 0) is plain storage that a test presets.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SimRegisterSpace;

class SimUFCCoefficientRAMPeer
{
public:
    static constexpr uint32_t cAddressWord = 46;
    static constexpr uint32_t cDataWord = 47;
    static constexpr uint32_t cProcessors = 2;
    static constexpr uint32_t cFilters = 64;
    static constexpr uint32_t cCoefficients = 16;

    struct Write
    {
        uint32_t word;
        uint32_t value;
        // For data writes, where the value landed.
        uint32_t processor;
        uint32_t filter;
        uint32_t coefficient;
    };

    // Installs the peer on the block whose registers start at base; the hooks keep it alive.
    static std::shared_ptr<SimUFCCoefficientRAMPeer> Install(SimRegisterSpace& registers, uint32_t base);

    static void SetMemoryIsRAM(SimRegisterSpace& registers, uint32_t base, bool ram);

    int32_t Coefficient(uint32_t processor, uint32_t filter, uint32_t coefficient) const;
    bool Written(uint32_t processor, uint32_t filter, uint32_t coefficient) const;
    std::vector<Write> Log() const;
    void ClearLog();

private:
    void WriteAddress(uint32_t value);
    void WriteData(uint32_t value);
    uint32_t ReadData() const;
    static size_t Index(uint32_t processor, uint32_t filter, uint32_t coefficient);

    mutable std::mutex mLock;
    SimRegisterSpace* mpRegisters = nullptr;
    uint32_t mBase = 0;
    uint32_t mAddress = 0;
    std::vector<uint32_t> mMemory = std::vector<uint32_t>(cProcessors * cFilters * cCoefficients, 0);
    std::vector<bool> mWritten = std::vector<bool>(cProcessors * cFilters * cCoefficients, false);
    std::vector<Write> mLog;
};
