/*
 * Simulates an HDMI receiver whose register maps sit behind an I2C master in the register space.
 * Install builds the master, attaches one logged map per device address and puts a read hook on
 * the control word. Writes that reach a map over the bus are stored and then appended to one
 * shared log, while the test setters poke the maps directly. Control reads pass through
 * ReadControl, which adds the RAM-ready and stuck-bus bits to the master's own value. The mutex
 * guards the log and those two conditions; the map table is filled once, in Install.
 */
#include "platform/sim/peers/SimAdv7619Peer.h"

#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimI2cMasterPeer.h"

namespace
{
constexpr uint8_t cInputClockRegister = 0x6A;
constexpr uint8_t cInputClockPresent = 0x10;
constexpr uint8_t cAviHeader = 0xE0;
constexpr uint8_t cAviFirstByte = 0x01;
constexpr uint8_t cVendorHeader = 0xEC;
constexpr uint8_t cVendorPB4 = 0x58;
constexpr uint8_t cVendorPB5 = 0x59;
constexpr uint8_t cVendorLength = 5;
constexpr uint32_t cAddressShift = 8;
constexpr uint32_t cAddressMask = 0x7F;
} // namespace

// A map whose write cycles go to the receiver's log.
class SimAdv7619Peer::LoggedMap : public SimI2cChipPeer
{
public:
    LoggedMap(SimAdv7619Peer& receiver, uint8_t address) : mReceiver(receiver), mAddress(address) {}

    void Write(uint8_t subAddress, uint8_t value) override
    {
        SimI2cChipPeer::Write(subAddress, value);
        // The receiver's lock is taken inside Log, after the base class has stored the byte, so it
        // is not held across that store.
        mReceiver.Log(mAddress, subAddress, value);
    }

private:
    // A plain reference, because the receiver owns this map through mMaps; a shared pointer back
    // would form a cycle that keeps both alive.
    SimAdv7619Peer& mReceiver;
    const uint8_t mAddress;
};

std::shared_ptr<SimAdv7619Peer> SimAdv7619Peer::Install(SimRegisterSpace& registers, uint32_t controlRegister)
{
    auto receiver = std::make_shared<SimAdv7619Peer>();
    std::shared_ptr<SimI2cMasterPeer> master = SimI2cMasterPeer::Install(registers, controlRegister);
    for (uint8_t address : {cIOMap, cHDMIMap, cCECMap, cCPMap, cRepeaterMap, cEDIDMap, cDPLLMap, cInfoFrameMap})
    {
        auto map = std::make_shared<LoggedMap>(*receiver, address);
        receiver->mMaps[address] = map;
        master->Attach(address, map);
    }
    // Kept as a weak pointer; the hook below holds the strong one, so Master() gives null once
    // every owner is gone.
    receiver->mpMaster = master;
    receiver->mpRegisters = &registers;
    receiver->mControlRegister = controlRegister;
    // The hook holds the receiver, and so the maps the master holds by reference to it.
    registers.SetReadHook(controlRegister, 1,
                          [master, receiver](uint32_t) { return receiver->ReadControl(*master); });
    return receiver;
}

SimAdv7619Peer::SimAdv7619Peer()
    : mpRegisters(nullptr), mControlRegister(0), mRamDataReady(true), mStuckMap(-1), mStuck(false)
{
}

uint32_t SimAdv7619Peer::ReadControl(SimI2cMasterPeer& master)
{
    // Read before mLock is taken: the mutex is not recursive, and Log needs it for any map write.
    uint32_t value = master.ReadControl();
    std::lock_guard<std::mutex> hold(mLock);
    // Latches on the first set-up cycle addressed to the chosen map. For map 76 (0x4C) bits 8 to
    // 14 must hold 0x4C, as in 0x4C00. Once latched, the busy bit is added whatever address
    // follows. A negative mStuckMap means no map was chosen.
    if (!mStuck && mStuckMap >= 0 && (value & SimI2cMasterPeer::cSetUp) != 0 &&
        static_cast<int>((value >> cAddressShift) & cAddressMask) == mStuckMap)
    {
        mStuck = true;
    }
    if (mStuck)
    {
        value |= SimI2cMasterPeer::cBusBusy;
    }
    return mRamDataReady ? value | cRamDataReady : value;
}

// Only arms the condition; the bus turns busy at the next matching control read. Nothing here
// resets mStuck, so a later call cannot free a bus that has already hung.
void SimAdv7619Peer::SetBusStuckFrom(uint8_t map)
{
    std::lock_guard<std::mutex> hold(mLock);
    mStuckMap = map;
}

void SimAdv7619Peer::Log(uint8_t map, uint8_t reg, uint8_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mWrites.push_back({map, reg, value});
}

SimI2cChipPeer* SimAdv7619Peer::Map(uint8_t address)
{
    const auto found = mMaps.find(address);
    return found == mMaps.end() ? nullptr : found->second.get();
}

void SimAdv7619Peer::SetRamDataReady(bool ready)
{
    std::lock_guard<std::mutex> hold(mLock);
    mRamDataReady = ready;
}

void SimAdv7619Peer::SetVideoStatus(uint32_t value)
{
    // The pointer is null on a receiver constructed directly instead of through Install; the call
    // then does nothing.
    if (mpRegisters != nullptr)
    {
        mpRegisters->Poke(mControlRegister + cVideoStatusWord, value);
    }
}

// Needs a receiver made by Install, which supplies the IO map. The other bits of the register
// survive: 0x03 becomes 0x13 when the clock is present and returns to 0x03 when it is not.
void SimAdv7619Peer::SetInputClock(bool present)
{
    SimI2cChipPeer& io = *Map(cIOMap);
    const uint8_t value = io.Peek(cInputClockRegister);
    io.Poke(cInputClockRegister,
            static_cast<uint8_t>(present ? value | cInputClockPresent : value & ~cInputClockPresent));
}

void SimAdv7619Peer::SetAviInfoFrame(const std::array<uint8_t, 13>& pb, uint8_t type, uint8_t version)
{
    SimI2cChipPeer& frames = *Map(cInfoFrameMap);
    frames.Poke(cAviHeader, type);
    frames.Poke(cAviHeader + 1, version);
    frames.Poke(cAviHeader + 2, static_cast<uint8_t>(pb.size()));
    for (unsigned i = 0; i < pb.size(); i++)
    {
        // Index 0 is PB1, so pb[12] lands at 0x0D.
        frames.Poke(static_cast<uint8_t>(cAviFirstByte + i), pb[i]);
    }
}

void SimAdv7619Peer::SetVendorInfoFrame(uint8_t pb4, uint8_t pb5, uint8_t type, uint8_t version)
{
    SimI2cChipPeer& frames = *Map(cInfoFrameMap);
    frames.Poke(cVendorHeader, type);
    frames.Poke(cVendorHeader + 1, version);
    // The length counts five payload bytes, but only the last two are set here; the map keeps
    // whatever it held for the others.
    frames.Poke(cVendorHeader + 2, cVendorLength);
    frames.Poke(cVendorPB4, pb4);
    frames.Poke(cVendorPB5, pb5);
}

std::vector<SimAdv7619Peer::Access> SimAdv7619Peer::Writes() const
{
    std::lock_guard<std::mutex> hold(mLock);
    // Returns a copy, so a test can walk it while further bus writes are being logged.
    return mWrites;
}

void SimAdv7619Peer::ClearWrites()
{
    std::lock_guard<std::mutex> hold(mLock);
    mWrites.clear();
}

std::shared_ptr<SimI2cMasterPeer> SimAdv7619Peer::Master() const
{
    return mpMaster.lock();
}
