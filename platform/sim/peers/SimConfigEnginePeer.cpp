/*
 * Models the engine as five write hooks over plain register storage: the handlers Poke what the
 * host wrote, and status and read data are Poked for the host to read back. On the configuration
 * side a control write picks the port and restarts it, and the data writes that follow count
 * towards that port's image. On the flash side the byte count must be written before the command,
 * since the command uses the port and length latched from it. mLock guards the state of both
 * sides, and the interrupt is raised after it is released.
 */
#include "platform/sim/peers/SimConfigEnginePeer.h"

#include "platform/sim/SimInterruptController.h"
#include "platform/sim/SimRegisterSpace.h"

namespace
{
constexpr uint32_t cInitBit = 0x2;
constexpr uint32_t cDoneBit = 0x4;
constexpr uint32_t cAddressBytes = 4; // the command and three address bytes

// Port 2 with INIT and DONE (0x6) gives 0x60000. The port check also keeps the shift below 32, as
// port numbers run up to 15.
uint32_t PortBits(unsigned port, uint32_t bits)
{
    // Eight status bits per port; ports above 3 have none.
    return port < 4 ? bits << (8 * port) : 0;
}
} // namespace

SimConfigEnginePeer::SimConfigEnginePeer(SimRegisterSpace& registers, SimInterruptController& interrupts,
                                         uint32_t base, uint32_t spiInterrupt)
    : mRegisters(registers), mInterrupts(interrupts), mBase(base), mSpiInterrupt(spiInterrupt)
{
}

void SimConfigEnginePeer::Install(const std::shared_ptr<SimConfigEnginePeer>& peer)
{
    SimRegisterSpace& registers = peer->mRegisters;
    const uint32_t base = peer->mBase;
    registers.SetWriteHook(base + cConfigControl, 1,
                           [peer](uint32_t, uint32_t value) { peer->ControlWritten(value); });
    registers.SetWriteHook(base + cConfigWriteData, 1,
                           [peer](uint32_t, uint32_t value) { peer->DataWritten(value); });
    registers.SetWriteHook(base + cFlashByteCount, 1,
                           [peer](uint32_t, uint32_t value) { peer->ByteCountWritten(value); });
    registers.SetWriteHook(base + cFlashCommand, 1,
                           [peer](uint32_t, uint32_t value) { peer->CommandWritten(value); });
    registers.SetWriteHook(base + cFlashWriteData, 1,
                           [peer](uint32_t, uint32_t value) { peer->FlashDataWritten(value); });
}

void SimConfigEnginePeer::AttachInSystemFlash(unsigned port)
{
    // The port must be below cPortCount. A port has one kind of chip, so attaching this one
    // destroys the other and leaves pointers handed out for it dangling.
    std::lock_guard<std::mutex> guard(mLock);
    mInSystem[port] = std::make_unique<SimInSystemFlash>();
    mSpi[port].reset();
}

void SimConfigEnginePeer::AttachSpiFlash(unsigned port)
{
    std::lock_guard<std::mutex> guard(mLock);
    mSpi[port] = std::make_unique<SimSpiNorFlash>();
    mInSystem[port].reset();
}

SimInSystemFlash* SimConfigEnginePeer::InSystemFlash(unsigned port)
{
    std::lock_guard<std::mutex> guard(mLock);
    // The peer keeps ownership; the pointer holds until another chip is attached to the port.
    return port < cPortCount ? mInSystem[port].get() : nullptr;
}

SimSpiNorFlash* SimConfigEnginePeer::SpiFlash(unsigned port)
{
    std::lock_guard<std::mutex> guard(mLock);
    return port < cPortCount ? mSpi[port].get() : nullptr;
}

SimFlashChip* SimConfigEnginePeer::Chip(unsigned port)
{
    // Called with mLock held and without a range check: the port comes from the top four bits of a
    // register value, so it is at most 15.
    if (mInSystem[port])
    {
        return mInSystem[port].get();
    }
    return mSpi[port].get();
}

void SimConfigEnginePeer::SetImageSize(unsigned port, uint64_t bytes)
{
    std::lock_guard<std::mutex> guard(mLock);
    // The setters index the four configuration ports directly, so the port must be 0 to 3.
    mConfigPorts[port].imageSize = bytes;
}

void SimConfigEnginePeer::DropInitAfter(unsigned port, uint64_t bytes)
{
    std::lock_guard<std::mutex> guard(mLock);
    mConfigPorts[port].dropInitAfter = bytes;
}

uint64_t SimConfigEnginePeer::BytesLoaded(unsigned port)
{
    std::lock_guard<std::mutex> guard(mLock);
    return mConfigPorts[port].loaded;
}

void SimConfigEnginePeer::ControlWritten(uint32_t value)
{
    const unsigned port = value >> 28;
    std::lock_guard<std::mutex> guard(mLock);
    mRegisters.Poke(mBase + cConfigControl, value);
    uint32_t status = mRegisters.Peek(mBase + cConfigStatus);
    // Both bits fall on every control write, so DONE from an earlier load never survives a
    // restart, even when the write releases the program line. Writing 0x20000001 leaves port 2
    // with INIT alone.
    status &= ~PortBits(port, cInitBit | cDoneBit);
    if ((value & 1u) != 0)
    {
        // Program line released: the FPGA has cleared its memory and waits for its data.
        status |= PortBits(port, cInitBit);
    }
    if (port < 4)
    {
        mConfigPorts[port].loaded = 0;
    }
    // Data writes carry no port number; they go to the port named by the last control write.
    mActiveConfigPort = port;
    mRegisters.Poke(mBase + cConfigStatus, status);
}

void SimConfigEnginePeer::DataWritten(uint32_t value)
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Kept where a test can see the last word the FPGA took.
        mRegisters.Poke(mBase + cConfigWriteData, value);
        const unsigned port = mActiveConfigPort;
        uint32_t status = mRegisters.Peek(mBase + cConfigStatus);
        // Words count only while INIT is up. After INIT drops, further data is ignored until a
        // control write raises it again.
        if (port < 4 && (status & PortBits(port, cInitBit)) != 0)
        {
            ConfigPort& config = mConfigPorts[port];
            config.loaded += 2;
            // The drop is tested first, so it wins when both limits are reached by the same word.
            // With dropInitAfter at 100, the fiftieth write clears INIT; 0 turns the drop off.
            if (config.dropInitAfter != 0 && config.loaded >= config.dropInitAfter)
            {
                status &= ~PortBits(port, cInitBit);
            }
            else if (config.loaded >= config.imageSize)
            {
                status |= PortBits(port, cDoneBit);
            }
            mRegisters.Poke(mBase + cConfigStatus, status);
        }
    }
    // Raised even when no port took the word, so a host waiting for the interrupt goes on. The
    // lock is free by now, because a handler that wrote an engine register from inside Raise would
    // otherwise block on mLock.
    mInterrupts.Raise(mSpiInterrupt);
}

void SimConfigEnginePeer::ByteCountWritten(uint32_t value)
{
    std::lock_guard<std::mutex> guard(mLock);
    mRegisters.Poke(mBase + cFlashByteCount, value);
    // 0x10000104 selects port 1 and 260 bytes: four for command and address, 256 of data.
    mFlashPort = value >> 28;
    mByteCount = value & 0x0FFFFFFF;
}

void SimConfigEnginePeer::CommandWritten(uint32_t value)
{
    SimFlashChip* chip = nullptr;
    {
        std::lock_guard<std::mutex> guard(mLock);
        mRegisters.Poke(mBase + cFlashCommand, value);
        mCode = value >> 24;
        mAddress = value & 0xFFFFFF;
        // A new command drops whatever bytes an unfinished transaction had gathered.
        mData.clear();
        chip = Chip(mFlashPort);
        // The byte count stays latched after a transaction, so a read needs 0 written to it again
        // after a program or erase. No interrupt comes here; it follows the last data write.
        if (mByteCount != 0)
        {
            // The engine shifts once the data comes.
            mPending = true;
            return;
        }
        mPending = false;
        // A port without a chip reads a floating line.
        mRegisters.Poke(mBase + cFlashReadData, chip != nullptr ? chip->Answer(mCode, mAddress) : 0xFFFFFFFF);
    }
    mInterrupts.Raise(mSpiInterrupt);
}

void SimConfigEnginePeer::FlashDataWritten(uint32_t value)
{
    SimFlashChip* chip = nullptr;
    uint32_t code = 0;
    uint32_t address = 0;
    std::vector<uint8_t> data;
    {
        std::lock_guard<std::mutex> guard(mLock);
        mRegisters.Poke(mBase + cFlashWriteData, value);
        // Data without a waiting command is stored in the register but starts nothing and raises
        // no interrupt.
        if (!mPending)
        {
            return;
        }
        chip = Chip(mFlashPort);
        // With a count of 1 to 4 there is no data phase: the first write only triggers the command
        // and its value is not passed on.
        if (mByteCount > cAddressBytes)
        {
            // For 256 data bytes a chip that takes bytes needs 256 writes, one that takes words
            // 64. A port without a chip counts words too, so the transaction still ends with its
            // interrupt.
            if (chip != nullptr && chip->TakesBytes(mCode))
            {
                mData.push_back(static_cast<uint8_t>(value));
            }
            else
            {
                for (int shift = 24; shift >= 0; shift -= 8)
                {
                    mData.push_back(static_cast<uint8_t>(value >> shift));
                }
            }
            if (mData.size() < mByteCount - cAddressBytes)
            {
                return;
            }
            // The last word may bring more bytes than were asked for: a count of 7 means three
            // data bytes, and the fourth is cut off.
            mData.resize(mByteCount - cAddressBytes);
        }
        mPending = false;
        code = mCode;
        address = mAddress;
        // The transaction moves into locals so that the chip can run without mLock. The chip
        // pointer is not owned here, so the port's chip must not be replaced until Command
        // returns.
        data.swap(mData);
    }
    // The chip may hold the transaction for a test; the engine's own state is free meanwhile.
    if (chip != nullptr)
    {
        chip->Command(code, address, data);
    }
    mInterrupts.Raise(mSpiInterrupt);
}
