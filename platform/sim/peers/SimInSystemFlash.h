#pragma once

// The in-system flash of a Xilinx XC3S50AN: 512 pages of 264 bytes, a page addressed as page x 512 plus
// the byte within it, behind one 264-byte SRAM buffer. Status (0xD7): ready in bit 7, sectors protected in
// bit 1. Writes go through the buffer (0x84) and a buffer-to-page program without built-in erase (0x88),
// which like any flash can only clear bits; pages (0x81) and sectors of 128 pages (0x7C) erase to 0xFF.
// The sector protection is switched by the 0x3D sequences; while it is on, or while the chip is busy,
// erase and program are ignored, as the part ignores them. It ships protected and erased.

#include "platform/sim/peers/SimFlashChip.h"

#include <cstdint>
#include <mutex>
#include <vector>

class SimInSystemFlash : public SimFlashChip
{
public:
    static constexpr uint32_t cPageSize = 264;
    static constexpr uint32_t cPageStride = 512;
    static constexpr uint32_t cPages = 512;
    static constexpr uint32_t cSectorPages = 128;
    static constexpr unsigned cBusyPolls = 2;

    SimInSystemFlash();

    uint32_t Answer(uint32_t code, uint32_t address) override;
    void Command(uint32_t code, uint32_t address, const std::vector<uint8_t>& data) override;
    bool TakesBytes(uint32_t code) const override;

    // For tests: a byte by its linear address (page x 264 + offset), and the pages as the part holds them.
    uint8_t Byte(uint32_t linear);
    void Load(uint32_t linear, const std::vector<uint8_t>& bytes);
    bool Protected();
    // Page erases and buffer-to-page programs done, by flash address, in order.
    std::vector<uint32_t> ErasedPages();
    std::vector<uint32_t> ProgrammedPages();
    // Flash addresses of the word reads (0x03), in order.
    std::vector<uint32_t> Reads();

private:
    uint8_t ByteAt(uint32_t flashAddress) const;
    void StartBusy();

    std::mutex mLock;
    std::vector<uint8_t> mPages;
    uint8_t mBuffer[cPageSize];
    bool mProtected;
    unsigned mBusy;
    std::vector<uint32_t> mErased;
    std::vector<uint32_t> mProgrammed;
    std::vector<uint32_t> mReads;
};
