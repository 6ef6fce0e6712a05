#pragma once

// A chip on a simulated I2C bus: 256 registers by sub-address. A write cycle stores the byte, a read cycle
// gives the register's byte, and the master's idle word that ends a run is counted. Chips with behaviour of
// their own (clock generators, HDMI transmitters and receivers) derive from it and override what they need.

#include <array>
#include <cstdint>
#include <mutex>

class SimI2cChipPeer
{
public:
    SimI2cChipPeer();
    virtual ~SimI2cChipPeer();

    SimI2cChipPeer(const SimI2cChipPeer&) = delete;
    SimI2cChipPeer& operator=(const SimI2cChipPeer&) = delete;

    // The master's cycles, on the bus's thread.
    virtual void Write(uint8_t subAddress, uint8_t value);
    virtual uint8_t Read(uint8_t subAddress);
    virtual void EndRun();

    // For tests: a register as the chip holds it, set without a bus cycle; the cycles seen.
    uint8_t Peek(uint8_t subAddress) const;
    void Poke(uint8_t subAddress, uint8_t value);
    uint64_t Writes() const;
    uint64_t Reads() const;
    uint64_t RunsEnded() const;

protected:
    mutable std::mutex mLock;
    std::array<uint8_t, 256> mRegisters;
    uint64_t mWrites;
    uint64_t mReads;
    uint64_t mRunsEnded;
};
