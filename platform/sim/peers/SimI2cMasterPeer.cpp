/*
 * Emulates an I2C master through the read and write hooks of two adjacent registers. A control
 * word selects device and sub-address, and what follows depends on its set-up bit: when set, later
 * data writes go to the chip; when clear, the chip's byte is fetched at once and kept for
 * ReadData. Busy times are counted in control reads instead of time, so tests are repeatable. The
 * master's lock is held while a chip is called, so a chip must not call back into its master.
 */
#include "platform/sim/peers/SimI2cMasterPeer.h"

#include "platform/sim/SimRegisterSpace.h"

namespace
{
constexpr uint32_t cSubAddressMask = 0xFF;
constexpr uint32_t cAddressShift = 8;
constexpr uint32_t cAddressMask = 0x7F;
// What the control word keeps of a write: sub-address, device address, set-up and reset.
constexpr uint32_t cControlBits = 0x101FFFF;
constexpr uint32_t cReadByteShift = 8;
// An empty bus reads all ones.
constexpr uint8_t cNoChip = 0xFF;
} // namespace

std::shared_ptr<SimI2cMasterPeer> SimI2cMasterPeer::Install(SimRegisterSpace& registers,
                                                            uint32_t controlRegister)
{
    auto peer = std::make_shared<SimI2cMasterPeer>();
    registers.SetReadHook(controlRegister, 1, [peer](uint32_t) { return peer->ReadControl(); });
    registers.SetWriteHook(controlRegister, 1,
                           [peer](uint32_t, uint32_t value) { peer->WriteControl(value); });
    registers.SetReadHook(controlRegister + 1, 1, [peer](uint32_t) { return peer->ReadData(); });
    registers.SetWriteHook(controlRegister + 1, 1,
                           [peer](uint32_t, uint32_t value) { peer->WriteData(value); });
    return peer;
}

SimI2cMasterPeer::SimI2cMasterPeer()
    : mControl(0), mWriteByte(0), mReadByte(0), mWriteBusyReads(0), mBusBusyReads(0), mWriteBusyLeft(0),
      mBusBusyLeft(0), mWriteBusyStuck(false), mBusBusyStuck(false), mControlReads(0), mResets(0)
{
}

void SimI2cMasterPeer::Attach(uint8_t address, std::shared_ptr<SimI2cChipPeer> chip)
{
    std::lock_guard<std::mutex> hold(mLock);
    mChips[static_cast<uint8_t>(address & cAddressMask)] = std::move(chip);
}

void SimI2cMasterPeer::SetWriteBusyReads(uint32_t reads)
{
    std::lock_guard<std::mutex> hold(mLock);
    mWriteBusyReads = reads;
}

void SimI2cMasterPeer::SetBusBusyReads(uint32_t reads)
{
    std::lock_guard<std::mutex> hold(mLock);
    mBusBusyReads = reads;
}

void SimI2cMasterPeer::SetWriteBusyStuck(bool stuck)
{
    std::lock_guard<std::mutex> hold(mLock);
    mWriteBusyStuck = stuck;
}

void SimI2cMasterPeer::SetBusBusyStuck(bool stuck)
{
    std::lock_guard<std::mutex> hold(mLock);
    mBusBusyStuck = stuck;
}

uint64_t SimI2cMasterPeer::ControlReads() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mControlReads;
}

uint64_t SimI2cMasterPeer::Resets() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mResets;
}

std::vector<uint32_t> SimI2cMasterPeer::ControlWords() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mControlWords;
}

// Looks up the device in the stored control word, so mControl must be current. The caller holds
// mLock; taking it here would deadlock.
SimI2cChipPeer* SimI2cMasterPeer::Chip() const
{
    const auto found = mChips.find(static_cast<uint8_t>((mControl >> cAddressShift) & cAddressMask));
    return found == mChips.end() ? nullptr : found->second.get();
}

uint32_t SimI2cMasterPeer::ReadControl()
{
    std::lock_guard<std::mutex> hold(mLock);
    mControlReads++;
    uint32_t value = mControl;
    if (mWriteBusyStuck || mWriteBusyLeft > 0)
    {
        value |= cWriteBusy;
    }
    if (mBusBusyStuck || mBusBusyLeft > 0)
    {
        value |= cBusBusy;
    }
    // Counting down after the bits are composed makes a setting of 2 show busy on exactly two
    // reads. A stuck bit doesn't stop the count.
    if (mWriteBusyLeft > 0)
    {
        mWriteBusyLeft--;
    }
    if (mBusBusyLeft > 0)
    {
        mBusBusyLeft--;
    }
    return value;
}

void SimI2cMasterPeer::WriteControl(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mControlWords.push_back(value);
    // Must be worked out before mControl is overwritten, since it compares the old set-up bit with
    // the new one. Further set-up words within a run don't restart the bus-busy count.
    const bool runStarts = (value & cSetUp) != 0 && (mControl & cSetUp) == 0;
    // The status bits are the master's own: what the bus writes there is not kept.
    mControl = value & cControlBits;
    // A reset word runs no bus cycle, whatever its other bits say. The reset bit stays in
    // mControl, so data writes reach no chip until a control word without it arrives.
    if (value & cReset)
    {
        mResets++;
        mWriteBusyLeft = 0;
        mBusBusyLeft = 0;
        return;
    }
    if (runStarts)
    {
        mBusBusyLeft = mBusBusyReads;
        return;
    }
    if (value & cSetUp)
    {
        return;
    }
    SimI2cChipPeer* chip = Chip();
    const auto subAddress = static_cast<uint8_t>(value & cSubAddressMask);
    // The idle word that ends a run is a read cycle too: sub-address 0xFF is a register like any other.
    if (subAddress == cEndOfRun && chip != nullptr)
    {
        chip->EndRun();
    }
    // With device 61, control word 0x13D42 followed by data 0x07 stores 0x07 at 0x42; control word
    // 0x3D42 then latches it, and ReadData gives 0x0707.
    mReadByte = chip != nullptr ? chip->Read(subAddress) : cNoChip;
}

uint32_t SimI2cMasterPeer::ReadData()
{
    std::lock_guard<std::mutex> hold(mLock);
    return static_cast<uint32_t>(mReadByte) << cReadByteShift | mWriteByte;
}

void SimI2cMasterPeer::WriteData(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mWriteByte = static_cast<uint8_t>(value);
    // The byte is already kept, so ReadData shows it in bits 0-7 even when no write cycle follows.
    if ((mControl & (cSetUp | cReset)) != cSetUp)
    {
        return;
    }
    if (SimI2cChipPeer* chip = Chip())
    {
        chip->Write(static_cast<uint8_t>(mControl & cSubAddressMask), mWriteByte);
    }
    // Busy starts even when no chip answered at the address.
    mWriteBusyLeft = mWriteBusyReads;
}
