/*
 * Plays a flash loader whose timing is counted in status reads instead of milliseconds. The host
 * queues bytes through the data register, sets the two address registers, writes the page-program
 * command and then polls the status until the FIFO reads empty. The command only copies the queue
 * to the page and starts the drain; it is ReadStatus that later empties the queue. The hooks and
 * the test's accessors share the state under mLock.
 */
#include "platform/sim/peers/SimRQ7BootPeer.h"

#include "platform/sim/SimRegisterSpace.h"

SimRQ7BootPeer::SimRQ7BootPeer(SimRegisterSpace& registers, uint32_t base)
    : mRegisters(registers), mBase(base)
{
}

std::shared_ptr<SimRQ7BootPeer> SimRQ7BootPeer::Install(SimRegisterSpace& registers, uint32_t base)
{
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<SimRQ7BootPeer> peer(new SimRQ7BootPeer(registers, base));
    registers.SetReadHook(base + cStatus, 1, [peer](uint32_t) { return peer->ReadStatus(); });
    registers.SetWriteHook(base + cData, 1, [peer](uint32_t, uint32_t value) { peer->WriteData(value); });
    registers.SetWriteHook(base + cCommand, 1,
                           [peer](uint32_t, uint32_t value) { peer->WriteCommand(value); });
    return peer;
}

void SimRQ7BootPeer::SetDrainAtPoll(int poll)
{
    std::lock_guard<std::mutex> hold(mLock);
    mDrainAtPoll = poll;
}

std::vector<uint8_t> SimRQ7BootPeer::Bytes() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mBytes;
}

std::vector<SimRQ7BootPeer::Command> SimRQ7BootPeer::Commands() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mCommands;
}

std::map<uint32_t, std::vector<uint8_t>> SimRQ7BootPeer::Pages() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mPages;
}

// Counting stops once the FIFO has drained, so the result then is the poll that found it empty.
int SimRQ7BootPeer::PollsSinceProgram() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mPolls;
}

uint32_t SimRQ7BootPeer::ReadStatus()
{
    std::lock_guard<std::mutex> hold(mLock);
    if (mDraining)
    {
        mPolls++;
        // Tested before the status is put together, so the chosen poll itself reads empty: with 3,
        // polls 1 and 2 still show the bytes.
        if (mDrainAtPoll != cNeverDrains && mPolls >= mDrainAtPoll)
        {
            mFIFO.clear();
            mDraining = false;
        }
    }
    uint32_t status = mRegisters.Peek(mBase + cStatus) & ~(cFullBit | cEmptyBit);
    if (mFIFO.size() >= cFIFOBytes)
    {
        status |= cFullBit;
    }
    if (mFIFO.empty())
    {
        status |= cEmptyBit;
    }
    return status;
}

void SimRQ7BootPeer::WriteData(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mRegisters.Poke(mBase + cData, value);
    const auto byte = static_cast<uint8_t>(value);
    // Recorded before the capacity check, so the log also holds bytes that the FIFO drops.
    mBytes.push_back(byte);
    // A full FIFO drops what comes on top, as the hardware's does.
    if (mFIFO.size() < cFIFOBytes)
    {
        mFIFO.push_back(byte);
    }
}

void SimRQ7BootPeer::WriteCommand(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mRegisters.Poke(mBase + cCommand, value);
    mCommands.push_back({value, mFIFO.size()});
    if (value != cPageProgram)
    {
        return;
    }
    // High 0x12 and low 0x3400 name the page at 0x123400.
    const uint32_t address = ((mRegisters.Peek(mBase + cAddressHigh) & 0xFF) << 16) |
                             (mRegisters.Peek(mBase + cAddressLow) & 0xFFFF);
    // A copy: the FIFO keeps its bytes until the drain, and programming the same address again
    // replaces the page.
    mPages[address] = mFIFO;
    mDraining = true;
    mPolls = 0;
}
