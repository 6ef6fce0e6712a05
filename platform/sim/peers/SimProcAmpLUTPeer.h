#pragma once

// The LUT data port of an RGB proc amp block: three channels of 2048 entries behind one word. Each write
// to the port stores the word at the current address of every channel that "LUTWriteChannelSelect"
// (word 14 bits 8-10) enables and moves the address on; a write of word 14 with "LUTAddressReset"
// (bit 12) returns it to 0, the bit itself reading back as 0. The other bits of word 14 are plain storage.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SimRegisterSpace;

class SimProcAmpLUTPeer
{
public:
    static constexpr uint32_t cChannels = 3;
    static constexpr uint32_t cEntries = 2048;

    // Installs the port of the block whose registers start at base; the peer lives as long as its hooks.
    static std::shared_ptr<SimProcAmpLUTPeer> Install(SimRegisterSpace& registers, uint32_t base);

    uint32_t Entry(uint32_t channel, uint32_t address) const;
    uint32_t Address() const;
    // The port's writes in order, with the channel mask each one went to.
    struct Write
    {
        uint32_t channels;
        uint32_t word;
    };
    std::vector<Write> Writes() const;
    unsigned AddressResets() const;

private:
    mutable std::mutex mLock;
    std::vector<uint32_t> mEntries = std::vector<uint32_t>(cChannels * cEntries, 0);
    uint32_t mAddress = 0;
    unsigned mResets = 0;
    std::vector<Write> mWrites;
};
