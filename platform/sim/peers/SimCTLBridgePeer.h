#pragma once

// The SPI bridge between the FPGA and an outside frame-rate converter module, with the module's 16-bit
// registers behind it. Word 0 holds the sub-address (bits 0-7), the read disable (bit 16), the write and
// bus busy bits (20 and 22) and the bridge reset (24); a write of word 1's low half stores that half in
// the module register at the sub-address, and word 1's high half reads the module register at the
// sub-address. The busy bits clear at once unless the test makes them stay up for a number of reads or
// for good. Word 58 holds the module id (0 present, 7 absent).

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SimRegisterSpace;

class SimCTLBridgePeer
{
public:
    static constexpr uint32_t cModuleRegisters = 256;

    static std::shared_ptr<SimCTLBridgePeer> Install(SimRegisterSpace& registers, uint32_t base);

    uint16_t Module(uint8_t sub) const;
    void SetModule(uint8_t sub, uint16_t value);
    // The next reads of word 0 show the busy bits up; count ~0 keeps them up.
    void SetBusyReads(uint32_t count);
    // Module registers written through the bridge, in order.
    struct Write
    {
        uint8_t sub;
        uint16_t value;
    };
    std::vector<Write> Writes() const;
    // Reads of the module registers through word 1.
    unsigned DataReads() const;
    unsigned BridgeResets() const;

private:
    mutable std::mutex mLock;
    uint16_t mModule[cModuleRegisters] = {};
    uint32_t mBusyReads = 0;
    unsigned mDataReads = 0;
    unsigned mResets = 0;
    std::vector<Write> mWrites;
};
