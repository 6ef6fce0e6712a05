/*
 * Gives a driver an HDMI transmitter and its sink's EDID to talk to over two I2C masters, while a
 * test steers the status bits from the other side. Driver writes arrive through Registers::Write
 * and are logged; the test's changes go in by Poke and stay out of the log. Hot-plug state belongs
 * to the output block, not to the chip, so it is written into the register space that Install
 * recorded.
 */
#include "platform/sim/peers/SimHDMITransmitterPeer.h"

#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimI2cMasterPeer.h"

namespace
{
constexpr uint8_t cSinkRegister = 0x42;
constexpr uint8_t cPowerRegister = 0x41;
constexpr uint8_t cStatusBit = 0x40;
constexpr uint32_t cHotPlugCountMask = 0xFFF;
constexpr uint32_t cHotPlugDetect = 0x8000;
} // namespace

void SimHDMITransmitterPeer::Registers::Write(uint8_t subAddress, uint8_t value)
{
    // The base method takes and releases the same non-recursive mutex, so the lock for the log can
    // be taken only after it returns.
    SimI2cChipPeer::Write(subAddress, value);
    std::lock_guard<std::mutex> hold(mLock);
    mLog.emplace_back(subAddress, value);
}

std::vector<std::pair<uint8_t, uint8_t>> SimHDMITransmitterPeer::Registers::Log() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mLog;
}

void SimHDMITransmitterPeer::Registers::ClearLog()
{
    std::lock_guard<std::mutex> hold(mLock);
    mLog.clear();
}

std::shared_ptr<SimHDMITransmitterPeer> SimHDMITransmitterPeer::Install(SimRegisterSpace& registers,
                                                                        uint32_t blockBase)
{
    auto peer = std::make_shared<SimHDMITransmitterPeer>();
    std::shared_ptr<SimI2cMasterPeer> transmitter = SimI2cMasterPeer::Install(registers, blockBase);
    transmitter->Attach(cTransmitterAddress, peer->mpTransmitter);
    std::shared_ptr<SimI2cMasterPeer> edid = SimI2cMasterPeer::Install(registers, blockBase + cEdidMasterWord);
    edid->Attach(cEdidAddress, peer->mpEdid);
    peer->mpTransmitterMaster = transmitter;
    peer->mpEdidMaster = edid;
    // SetHotPlug needs these two values. A peer constructed without Install has a null space and
    // ignores hot-plug changes.
    peer->mpRegisters = &registers;
    peer->mBlockBase = blockBase;
    return peer;
}

SimHDMITransmitterPeer::SimHDMITransmitterPeer()
    : mpTransmitter(std::make_shared<Registers>()), mpEdid(std::make_shared<SimI2cChipPeer>()),
      mpRegisters(nullptr), mBlockBase(0)
{
}

SimHDMITransmitterPeer::Registers& SimHDMITransmitterPeer::Transmitter()
{
    return *mpTransmitter;
}

SimI2cChipPeer& SimHDMITransmitterPeer::EdidMemory()
{
    return *mpEdid;
}

void SimHDMITransmitterPeer::SetBit(uint8_t reg, uint8_t bit, bool set)
{
    // Reading first keeps the bits the driver loaded: setting the sink bit over 0x07 gives 0x47.
    const uint8_t value = mpTransmitter->Peek(reg);
    mpTransmitter->Poke(reg, static_cast<uint8_t>(set ? value | bit : value & ~bit));
}

void SimHDMITransmitterPeer::SetSinkPresent(bool present)
{
    SetBit(cSinkRegister, cStatusBit, present);
}

void SimHDMITransmitterPeer::SetPoweredDown(bool poweredDown)
{
    SetBit(cPowerRegister, cStatusBit, poweredDown);
}

void SimHDMITransmitterPeer::SetEdid(const std::array<uint8_t, 256>& edid)
{
    for (unsigned i = 0; i < edid.size(); i++)
    {
        mpEdid->Poke(static_cast<uint8_t>(i), edid[i]);
    }
}

void SimHDMITransmitterPeer::SetHotPlug(uint32_t eventCount, bool detected)
{
    if (mpRegisters != nullptr)
    {
        // The count wraps at 4096, as the field has 12 bits: event 0x1003 with the sink detected
        // is stored as 0x8003.
        mpRegisters->Poke(mBlockBase + cHotPlugWord,
                          (eventCount & cHotPlugCountMask) | (detected ? cHotPlugDetect : 0));
    }
}

std::shared_ptr<SimI2cMasterPeer> SimHDMITransmitterPeer::TransmitterMaster() const
{
    return mpTransmitterMaster.lock();
}

std::shared_ptr<SimI2cMasterPeer> SimHDMITransmitterPeer::EdidMaster() const
{
    return mpEdidMaster.lock();
}
