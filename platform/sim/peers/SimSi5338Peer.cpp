/*
 * Puts a clock chip with two register banks behind an I2C master's control register. A control
 * write is split: the bank select and load bits are handled here, and the rest goes to the master
 * when it differs from the last word passed on. Transfers addressed to the chip arrive in Read and
 * Write, which use the bank selected at that moment, so the host must select it first. A load's
 * pending time is counted in control reads.
 */
#include "platform/sim/peers/SimSi5338Peer.h"

#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimI2cMasterPeer.h"

namespace
{
constexpr uint16_t cSecondBankFirst = 256;
// In the second bank this is sub-address 91; anything above it has no register.
constexpr uint16_t cLastRegister = 347;
} // namespace

std::shared_ptr<SimSi5338Peer> SimSi5338Peer::Install(SimRegisterSpace& registers, uint32_t controlRegister)
{
    auto chip = std::make_shared<SimSi5338Peer>();
    std::shared_ptr<SimI2cMasterPeer> master = SimI2cMasterPeer::Install(registers, controlRegister);
    master->Attach(cDeviceAddress, chip);
    chip->mpMaster = master;
    // The hooks own the master but hold the chip by raw pointer, so the chip must live as long as
    // they do.
    registers.SetReadHook(controlRegister, 1,
                          [master, chip = chip.get()](uint32_t) { return chip->ReadControl(*master); });
    registers.SetWriteHook(controlRegister, 1,
                           [master, chip = chip.get()](uint32_t, uint32_t value)
                           { chip->WriteControl(*master, value); });
    return chip;
}

SimSi5338Peer::SimSi5338Peer()
    : mSecondBank{}, mSecondBankSelected(false), mLoadReads(0), mLoadLeft(0), mLoadRunning(false), mLoads(0),
      mMasterWord(0), mMasterWordWritten(false)
{
}

uint32_t SimSi5338Peer::ReadControl(SimI2cMasterPeer& master)
{
    uint32_t value = master.ReadControl();
    std::lock_guard<std::mutex> hold(mLock);
    if (mSecondBankSelected)
    {
        value |= cBankSelect;
    }
    if (mLoadRunning)
    {
        // Set before the count is examined, so a load shows as pending for exactly mLoadReads
        // reads: with 3, mLoadLeft goes 2, 1, 0 and the fourth read is clear.
        value |= cWARPending;
        if (mLoadLeft != cNever)
        {
            if (mLoadLeft == 0)
            {
                mLoadRunning = false;
            }
            else
            {
                mLoadLeft--;
            }
        }
    }
    return value;
}

void SimSi5338Peer::WriteControl(SimI2cMasterPeer& master, uint32_t value)
{
    {
        std::lock_guard<std::mutex> hold(mLock);
        mSecondBankSelected = (value & cBankSelect) != 0;
        // A request made while a load is running is neither started nor counted.
        if ((value & cWriteAllRegs) != 0 && !mLoadRunning)
        {
            mLoads++;
            // With 0 reads the load finishes at once, and mLoadLeft is not looked at.
            mLoadRunning = mLoadReads > 0;
            mLoadLeft = mLoadReads == cNever ? cNever : mLoadReads - 1;
        }
        // A write that changes only the block's own bits starts no bus cycle.
        const uint32_t word = value & ~(cBankSelect | cWriteAllRegs);
        // The flag lets the first word through even when it equals the initial 0.
        if (mMasterWordWritten && word == mMasterWord)
        {
            return;
        }
        mMasterWord = word;
        mMasterWordWritten = true;
    }
    // Called with mLock released, because a transfer to this chip enters Read or Write, which take
    // the same non-recursive lock.
    master.WriteControl(value & ~(cBankSelect | cWriteAllRegs));
}

// Turns a sub-address into the chip's full register number: 10 in the second bank is 266. The
// caller must hold mLock.
uint16_t SimSi5338Peer::Number(uint8_t subAddress) const
{
    return static_cast<uint16_t>(mSecondBankSelected ? cSecondBankFirst + subAddress : subAddress);
}

void SimSi5338Peer::Write(uint8_t subAddress, uint8_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mWrites++;
    const uint16_t reg = Number(subAddress);
    // A write past the last register is counted but neither stored nor logged.
    if (reg > cLastRegister)
    {
        return;
    }
    (mSecondBankSelected ? mSecondBank : mRegisters)[subAddress] = value;
    mLog.push_back({false, reg, value});
}

uint8_t SimSi5338Peer::Read(uint8_t subAddress)
{
    std::lock_guard<std::mutex> hold(mLock);
    mReads++;
    const uint16_t reg = Number(subAddress);
    // A read past the last register gives 0 and, unlike such a write, is logged.
    const uint8_t value =
        reg > cLastRegister ? 0 : (mSecondBankSelected ? mSecondBank : mRegisters)[subAddress];
    mLog.push_back({true, reg, value});
    return value;
}

void SimSi5338Peer::SetLoadReads(uint32_t reads)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Takes effect with the next load; a running one keeps its count.
    mLoadReads = reads;
}

uint32_t SimSi5338Peer::Loads() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mLoads;
}

// Takes the full number whatever bank is selected: 300 is entry 44 of the second bank.
uint8_t SimSi5338Peer::Register(uint16_t reg) const
{
    std::lock_guard<std::mutex> hold(mLock);
    if (reg > cLastRegister)
    {
        return 0;
    }
    return reg >= cSecondBankFirst ? mSecondBank[reg - cSecondBankFirst] : mRegisters[reg];
}

// Presets a register without adding to the log or the write count.
void SimSi5338Peer::SetRegister(uint16_t reg, uint8_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    if (reg > cLastRegister)
    {
        return;
    }
    (reg >= cSecondBankFirst ? mSecondBank[reg - cSecondBankFirst] : mRegisters[reg]) = value;
}

std::vector<SimSi5338Peer::Access> SimSi5338Peer::Log() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mLog;
}

void SimSi5338Peer::ClearLog()
{
    std::lock_guard<std::mutex> hold(mLock);
    mLog.clear();
}

std::shared_ptr<SimI2cMasterPeer> SimSi5338Peer::Master() const
{
    return mpMaster.lock();
}
