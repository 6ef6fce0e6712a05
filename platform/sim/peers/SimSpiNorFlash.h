#pragma once

// A Spansion S25FL128 SPI NOR flash: 16 MiB in 64 KiB sectors, programmed in 256-byte pages. Status (0x05):
// write in progress bit 0, write enable latch bit 1, block protection bits 4-2, erase error bit 5, program
// error bit 6, status write disable bit 7. Write enable (0x06) arms one write status (0x01), sector erase
// (0xD8) or page program (0x02); programming only clears bits and wraps within its page. Any block
// protection bit set protects the whole array here (the part protects a range that grows with them); a
// protected or busy part ignores erase and program. Reads: 0x03 from the address; the identification
// commands answer after the three address bytes the engine sends, which the part takes as the first
// three bytes of its answer (0x9F: manufacturer 0x01, 0x20, 0x18, then 0x4D, 0x01 for 64 KiB sectors).
// The error bits stay until the next command other than a status read. It ships protected and erased.

#include "platform/sim/peers/SimFlashChip.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class SimSpiNorFlash : public SimFlashChip
{
public:
    static constexpr uint32_t cSize = 0x1000000;
    static constexpr uint32_t cSectorSize = 0x10000;
    static constexpr uint32_t cPageSize = 256;
    static constexpr unsigned cBusyPolls = 2;
    static constexpr uint8_t cProtectBits = 0x1C;

    SimSpiNorFlash();

    uint32_t Answer(uint32_t code, uint32_t address) override;
    void Command(uint32_t code, uint32_t address, const std::vector<uint8_t>& data) override;
    bool TakesBytes(uint32_t code) const override;

    // For tests.
    uint8_t Byte(uint32_t address);
    void Load(uint32_t address, const std::vector<uint8_t>& bytes);
    uint8_t Status();
    // Sector erases done, by address, in order.
    std::vector<uint32_t> ErasedSectors();
    // An erase of the sector holding the address fails with the erase error bit from now on.
    void FailEraseAt(uint32_t address);
    // A page program at the address stops when it begins, until Release: the test sees the host in the
    // middle of its work. WaitUntilHeld gives false when the program has not begun in the time given.
    void HoldProgramAt(uint32_t address);
    bool WaitUntilHeld(unsigned milliseconds);
    void Release();

private:
    uint8_t ByteAt(uint32_t address) const;
    void SetByte(uint32_t address, uint8_t value);
    void StartBusy();

    std::mutex mLock;
    std::condition_variable mHoldChanged;
    // Sectors ever written; the others read erased.
    std::map<uint32_t, std::vector<uint8_t>> mSectors;
    uint8_t mStatus;
    unsigned mBusy;
    std::vector<uint32_t> mErased;
    std::set<uint32_t> mFailingSectors;
    bool mHolding;
    uint32_t mHoldAddress;
    bool mHeld;
};
