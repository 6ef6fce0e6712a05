#pragma once

// The Oskel's HDMI receiver behind its block's I2C engine (words R and R + 1): eight register maps of 256
// bytes, each answering at its own device address (IO 76, HDMI 52, CEC 64, CP 34, Repeater 50, EDID 54,
// DPLL 38, InfoFrame 62). The block's word R also carries "1RamDataStatus" (bit 28), which says the
// engine's copy of the selected map is filled: here ready at once, or never. The FPGA's VideoStatus word
// (R + 9) holds what a test sets.
//
// Every write cycle to any map is logged with the map's address, in order. The maps keep what is written
// and read back what they hold; the InfoFrame contents, the measurement registers and the input-clock bit
// are the test's to set.

#include "platform/sim/peers/SimI2cChipPeer.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class SimI2cMasterPeer;
class SimRegisterSpace;

class SimAdv7619Peer
{
public:
    static constexpr uint8_t cIOMap = 76;
    static constexpr uint8_t cHDMIMap = 52;
    static constexpr uint8_t cCECMap = 64;
    static constexpr uint8_t cCPMap = 34;
    static constexpr uint8_t cRepeaterMap = 50;
    static constexpr uint8_t cEDIDMap = 54;
    static constexpr uint8_t cDPLLMap = 38;
    static constexpr uint8_t cInfoFrameMap = 62;
    static constexpr uint32_t cRamDataReady = 0x10000000;
    static constexpr uint32_t cVideoStatusWord = 9;

    struct Access
    {
        uint8_t map;
        uint8_t reg;
        uint8_t value;

        bool operator==(const Access&) const = default;
    };

    // Installs the engine on R and R + 1 with the eight maps attached; the peer lives as long as the hooks.
    static std::shared_ptr<SimAdv7619Peer> Install(SimRegisterSpace& registers, uint32_t controlRegister);

    SimAdv7619Peer();

    // A map by device address; nullptr for an address no map answers at.
    SimI2cChipPeer* Map(uint8_t address);
    void SetRamDataReady(bool ready);
    // From the first time the engine reads as setting up a cycle to the map, its bus stays busy: every
    // transfer after that fails, as on a receiver that hangs the bus.
    void SetBusStuckFrom(uint8_t map);
    void SetVideoStatus(uint32_t value);
    // IO register 0x6A bit 4.
    void SetInputClock(bool present);
    // An AVI InfoFrame: packet type, version and length at E0-E2, PB1 to PB13 at 01-0D.
    void SetAviInfoFrame(const std::array<uint8_t, 13>& pb, uint8_t type = 0x82, uint8_t version = 2);
    // A vendor-specific InfoFrame: type, version and length at EC-EE, PB4 at 58, PB5 at 59.
    void SetVendorInfoFrame(uint8_t pb4, uint8_t pb5, uint8_t type = 0x81, uint8_t version = 1);

    std::vector<Access> Writes() const;
    void ClearWrites();
    std::shared_ptr<SimI2cMasterPeer> Master() const;

private:
    class LoggedMap;

    uint32_t ReadControl(SimI2cMasterPeer& master);
    void Log(uint8_t map, uint8_t reg, uint8_t value);

    mutable std::mutex mLock;
    std::map<uint8_t, std::shared_ptr<LoggedMap>> mMaps;
    std::weak_ptr<SimI2cMasterPeer> mpMaster;
    SimRegisterSpace* mpRegisters;
    uint32_t mControlRegister;
    bool mRamDataReady;
    int mStuckMap;
    bool mStuck;
    std::vector<Access> mWrites;
};
