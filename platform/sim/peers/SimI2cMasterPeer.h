#pragma once

// The FPGA's I2C master as a board's register model sees it, at any register pair R, R + 1:
//   R      bits 0-7 sub-address, 8-14 device address, 16 set-up (clear: a read cycle), 20 write busy and
//          22 bus busy (read-only), 24 master reset;
//   R + 1  bits 0-7 the byte to write, 8-15 the byte read (read-only).
// A byte written to R + 1 while the set-up bit is set is a write cycle: the chip at the device address
// stores it at the sub-address. A control word with the set-up bit clear is a read cycle that latches the
// chip's byte into R + 1 bits 8-15 at once, sub-address 0xFF included; with that sub-address it is also
// the idle word that ends a run, which the chip counts. A bus without a chip at the address reads 0xFF, as
// a bus pulled high does.
//
// The busy bits count reads of R, every read of R (a masked write's read-modify-write included): write busy
// reads set for the programmed number of reads after each write cycle, bus busy after each control word
// that sets the set-up bit when it was clear, the start of a run. Either can be stuck set, as on a master
// whose clock has stopped; the master's reset clears what is counted, not what is stuck.

#include "platform/sim/peers/SimI2cChipPeer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class SimRegisterSpace;

class SimI2cMasterPeer
{
public:
    static constexpr uint32_t cSetUp = 0x10000;
    static constexpr uint32_t cWriteBusy = 0x100000;
    static constexpr uint32_t cBusBusy = 0x400000;
    static constexpr uint32_t cReset = 0x1000000;
    static constexpr uint8_t cEndOfRun = 0xFF;

    // Claims R and R + 1 of the space with the peer's hooks; the peer lives as long as they do.
    static std::shared_ptr<SimI2cMasterPeer> Install(SimRegisterSpace& registers, uint32_t controlRegister);

    SimI2cMasterPeer();

    SimI2cMasterPeer(const SimI2cMasterPeer&) = delete;
    SimI2cMasterPeer& operator=(const SimI2cMasterPeer&) = delete;

    // The chip answers at the 7-bit device address (bits 8-14 of the control word).
    void Attach(uint8_t address, std::shared_ptr<SimI2cChipPeer> chip);

    void SetWriteBusyReads(uint32_t reads);
    void SetBusBusyReads(uint32_t reads);
    void SetWriteBusyStuck(bool stuck);
    void SetBusBusyStuck(bool stuck);

    // What the bus did: reads of R, master resets, and every control word as it was written.
    uint64_t ControlReads() const;
    uint64_t Resets() const;
    std::vector<uint32_t> ControlWords() const;

    // The bus's side of the two registers.
    uint32_t ReadControl();
    void WriteControl(uint32_t value);
    uint32_t ReadData();
    void WriteData(uint32_t value);

private:
    SimI2cChipPeer* Chip() const;

    mutable std::mutex mLock;
    std::map<uint8_t, std::shared_ptr<SimI2cChipPeer>> mChips;
    uint32_t mControl;
    uint8_t mWriteByte;
    uint8_t mReadByte;
    uint32_t mWriteBusyReads;
    uint32_t mBusBusyReads;
    uint32_t mWriteBusyLeft;
    uint32_t mBusBusyLeft;
    bool mWriteBusyStuck;
    bool mBusBusyStuck;
    uint64_t mControlReads;
    uint64_t mResets;
    std::vector<uint32_t> mControlWords;
};
