#pragma once

// The board's clock generator behind the clock block's I2C master (device address 0x70), with the block's
// two extra control bits: bit 15 picks the bank (clear: registers 0-254, set: registers 256-347 at
// sub-addresses 0-91) and a write of bit 25 starts the FPGA's load of the whole register set, which reads
// as running in bit 26 until the programmed number of reads of the control word have seen it, or forever.
// A write of the control word that changes only those two bits starts no bus cycle. Every cycle is logged
// with its register number (256 and up for the second bank).

#include "platform/sim/peers/SimI2cChipPeer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SimI2cMasterPeer;
class SimRegisterSpace;

class SimSi5338Peer : public SimI2cChipPeer
{
public:
    static constexpr uint8_t cDeviceAddress = 0x70;
    static constexpr uint32_t cBankSelect = 0x8000;
    static constexpr uint32_t cWriteAllRegs = 0x2000000;
    static constexpr uint32_t cWARPending = 0x4000000;
    static constexpr uint32_t cNever = 0xFFFFFFFF;

    struct Access
    {
        bool read;
        uint16_t reg;
        uint8_t value;

        bool operator==(const Access&) const = default;
    };

    // Installs an I2C master on R and R + 1 with the chip attached, and the block's bits on R.
    static std::shared_ptr<SimSi5338Peer> Install(SimRegisterSpace& registers, uint32_t controlRegister);

    SimSi5338Peer();

    void Write(uint8_t subAddress, uint8_t value) override;
    uint8_t Read(uint8_t subAddress) override;

    // Reads of the control word that see the load running; cNever keeps it running.
    void SetLoadReads(uint32_t reads);
    uint32_t Loads() const;
    // A register of either bank (0-347) without a bus cycle.
    uint8_t Register(uint16_t reg) const;
    void SetRegister(uint16_t reg, uint8_t value);
    std::vector<Access> Log() const;
    void ClearLog();

    std::shared_ptr<SimI2cMasterPeer> Master() const;

private:
    uint32_t ReadControl(SimI2cMasterPeer& master);
    void WriteControl(SimI2cMasterPeer& master, uint32_t value);
    uint16_t Number(uint8_t subAddress) const;

    // The master holds the chip; the chip only sees the master, so the pair is freed with the hooks.
    std::weak_ptr<SimI2cMasterPeer> mpMaster;
    std::array<uint8_t, 256> mSecondBank;
    bool mSecondBankSelected;
    uint32_t mLoadReads;
    uint32_t mLoadLeft;
    bool mLoadRunning;
    uint32_t mLoads;
    uint32_t mMasterWord;
    bool mMasterWordWritten;
    std::vector<Access> mLog;
};
