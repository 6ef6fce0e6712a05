#pragma once

// The HD HDMI output's transmitter behind the output block's two I2C masters: the transmitter's register
// map on the master at words R, R + 1 (device address 61) and its copy of the sink's EDID on the master at
// R + 16, R + 17 (device address 63, 256 bytes: block b's byte n at sub-address b x 128 + n). The register
// map keeps what is written (the loads read back as sent) and logs every write in order; bit 6 of 0x42
// (sink present) and of 0x41 (powered down) are the test's to set. The block's hot-plug word (R + 18) holds
// the event count in bits 0-11 and the detect bit 15.

#include "platform/sim/peers/SimI2cChipPeer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class SimI2cMasterPeer;
class SimRegisterSpace;

class SimHDMITransmitterPeer
{
public:
    static constexpr uint8_t cTransmitterAddress = 61;
    static constexpr uint8_t cEdidAddress = 63;
    static constexpr uint32_t cEdidMasterWord = 16;
    static constexpr uint32_t cHotPlugWord = 18;

    // The transmitter's register map, with its write log.
    class Registers : public SimI2cChipPeer
    {
    public:
        void Write(uint8_t subAddress, uint8_t value) override;
        std::vector<std::pair<uint8_t, uint8_t>> Log() const;
        void ClearLog();

    private:
        std::vector<std::pair<uint8_t, uint8_t>> mLog;
    };

    // Installs both masters with the transmitter and the EDID memory attached; the masters keep the two
    // chips as long as their hooks live.
    static std::shared_ptr<SimHDMITransmitterPeer> Install(SimRegisterSpace& registers, uint32_t blockBase);

    SimHDMITransmitterPeer();

    Registers& Transmitter();
    SimI2cChipPeer& EdidMemory();
    void SetSinkPresent(bool present);
    void SetPoweredDown(bool poweredDown);
    void SetEdid(const std::array<uint8_t, 256>& edid);
    void SetHotPlug(uint32_t eventCount, bool detected);
    std::shared_ptr<SimI2cMasterPeer> TransmitterMaster() const;
    std::shared_ptr<SimI2cMasterPeer> EdidMaster() const;

private:
    void SetBit(uint8_t reg, uint8_t bit, bool set);

    std::shared_ptr<Registers> mpTransmitter;
    std::shared_ptr<SimI2cChipPeer> mpEdid;
    std::weak_ptr<SimI2cMasterPeer> mpTransmitterMaster;
    std::weak_ptr<SimI2cMasterPeer> mpEdidMaster;
    SimRegisterSpace* mpRegisters;
    uint32_t mBlockBase;
};
