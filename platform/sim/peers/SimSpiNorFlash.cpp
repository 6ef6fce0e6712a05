/*
 * Simulates a flash chip as a small state machine: Answer serves what the host reads, Command
 * carries out what it sends. Contents live in a sparse map of sectors, and both paths share the
 * status byte and a busy count. Write enable must come before each status write, erase or program,
 * and status reads run the busy count down. One mutex guards this state, and a condition variable
 * lets a test stop a page program as it begins.
 */
#include "platform/sim/peers/SimSpiNorFlash.h"

#include <chrono>

namespace
{
constexpr uint32_t cWriteStatus = 0x01;
constexpr uint32_t cPageProgram = 0x02;
constexpr uint32_t cRead = 0x03;
constexpr uint32_t cStatusRead = 0x05;
constexpr uint32_t cWriteEnable = 0x06;
constexpr uint32_t cManufacturerId = 0x90;
constexpr uint32_t cIdentification = 0x9F;
constexpr uint32_t cSectorErase = 0xD8;

constexpr uint8_t cWriteInProgress = 0x01;
constexpr uint8_t cWriteEnableLatch = 0x02;
constexpr uint8_t cEraseError = 0x20;
constexpr uint8_t cErrorBits = 0x60;
// What a status write sets: the block protection bits and the status write disable.
constexpr uint8_t cWritableBits = 0x9C;

// The identification bytes after the three the address phase takes.
constexpr uint8_t cIdentificationTail[4] = {0x4D, 0x01, 0x80, 0x30};
constexpr uint8_t cManufacturerDevice[2] = {0x01, 0x17};
} // namespace

SimSpiNorFlash::SimSpiNorFlash()
    : mStatus(cProtectBits), mBusy(0), mHolding(false), mHoldAddress(0), mHeld(false)
{
}

uint8_t SimSpiNorFlash::ByteAt(uint32_t address) const
{
    const auto sector = mSectors.find(address / cSectorSize);
    return sector == mSectors.end() ? 0xFF : sector->second[address % cSectorSize];
}

void SimSpiNorFlash::SetByte(uint32_t address, uint8_t value)
{
    std::vector<uint8_t>& sector = mSectors[address / cSectorSize];
    if (sector.empty())
    {
        sector.assign(cSectorSize, 0xFF);
    }
    sector[address % cSectorSize] = value;
}

void SimSpiNorFlash::StartBusy()
{
    mBusy = cBusyPolls;
}

uint32_t SimSpiNorFlash::Answer(uint32_t code, uint32_t address)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (code == cStatusRead)
    {
        // Busy lasts for a number of status reads, not for a time: with cBusyPolls at 2, two reads
        // show bit 0 set and the third shows it clear. A host that never polls finds the chip busy
        // for good.
        const uint8_t status = static_cast<uint8_t>(mStatus | (mBusy > 0 ? cWriteInProgress : 0));
        if (mBusy > 0)
        {
            mBusy--;
        }
        return static_cast<uint32_t>(status) * 0x01010101u;
    }
    mStatus &= static_cast<uint8_t>(~cErrorBits);
    uint32_t word = 0;
    for (uint32_t i = 0; i < 4; i++)
    {
        uint8_t byte = 0xFF;
        if (code == cRead)
        {
            byte = ByteAt((address + i) % cSize);
        }
        else if (code == cIdentification)
        {
            byte = cIdentificationTail[i];
        }
        else if (code == cManufacturerId)
        {
            byte = cManufacturerDevice[i % 2];
        }
        // The first byte ends up in the top bits: 0x4D, 0x01, 0x80, 0x30 give 0x4D018030. A code
        // with no branch above answers 0xFFFFFFFF.
        word = word << 8 | byte;
    }
    return word;
}

bool SimSpiNorFlash::TakesBytes(uint32_t) const
{
    return false;
}

void SimSpiNorFlash::Command(uint32_t code, uint32_t address, const std::vector<uint8_t>& data)
{
    std::unique_lock<std::mutex> guard(mLock);
    mStatus &= static_cast<uint8_t>(~cErrorBits);
    // A busy chip drops every command, write enable included, though the error bits are already
    // cleared.
    if (mBusy > 0)
    {
        return;
    }
    const bool enabled = (mStatus & cWriteEnableLatch) != 0;
    // A status write needs only the latch, because the chip starts protected and could not be
    // unprotected otherwise.
    const bool writable = enabled && (mStatus & cProtectBits) == 0;
    address %= cSize;
    switch (code)
    {
    case cWriteEnable:
        mStatus |= cWriteEnableLatch;
        return;
    case cWriteStatus:
        if (enabled)
        {
            // The new status is the byte after the command, the address's first.
            const uint8_t value = static_cast<uint8_t>(address >> 16);
            // Bits outside cWritableBits keep their state: status 0x1E with a new value of 0
            // becomes 0x02, and dropping the latch then leaves 0.
            mStatus = static_cast<uint8_t>((mStatus & ~cWritableBits) | (value & cWritableBits));
            mStatus &= static_cast<uint8_t>(~cWriteEnableLatch);
            StartBusy();
        }
        return;
    case cSectorErase:
        if (!writable)
        {
            return;
        }
        mStatus &= static_cast<uint8_t>(~cWriteEnableLatch);
        if (mFailingSectors.count(address / cSectorSize) != 0)
        {
            // A failed erase uses up the latch but keeps the contents, logs nothing and starts no
            // busy period, so the next status read shows the error at once.
            mStatus |= cEraseError;
            return;
        }
        // Removing the map entry is the erase, since ByteAt gives 0xFF for an absent sector. An
        // erase at 0x12345 is logged as 0x10000.
        mSectors.erase(address / cSectorSize);
        mErased.push_back(address / cSectorSize * cSectorSize);
        StartBusy();
        return;
    case cPageProgram:
        if (!writable)
        {
            return;
        }
        if (mHolding && address == mHoldAddress)
        {
            // Tells WaitUntilHeld that the program has begun, then waits for Release. The wait
            // gives up mLock, so a test can look at the chip with the latch still set and no byte
            // programmed.
            mHeld = true;
            mHoldChanged.notify_all();
            mHoldChanged.wait(guard, [this] { return !mHolding; });
        }
        mStatus &= static_cast<uint8_t>(~cWriteEnableLatch);
        for (size_t i = 0; i < data.size(); i++)
        {
            // Wraps within the page, as the part does.
            const uint32_t byteAddress = (address & ~(cPageSize - 1)) + ((address + i) & (cPageSize - 1));
            // Four bytes at 0x1FE land at 0x1FE, 0x1FF, 0x100 and 0x101. Programming 0x3C over
            // 0xF0 leaves 0x30.
            SetByte(byteAddress, static_cast<uint8_t>(ByteAt(byteAddress) & data[i]));
        }
        StartBusy();
        return;
    default:
        return;
    }
}

uint8_t SimSpiNorFlash::Byte(uint32_t address)
{
    std::lock_guard<std::mutex> guard(mLock);
    return ByteAt(address % cSize);
}

// Bypasses latch, protection and busy state, replaces old bytes instead of ANDing them, and drops
// what lies beyond the end of the chip.
void SimSpiNorFlash::Load(uint32_t address, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> guard(mLock);
    for (size_t i = 0; i < bytes.size() && address + i < cSize; i++)
    {
        SetByte(static_cast<uint32_t>(address + i), bytes[i]);
    }
}

uint8_t SimSpiNorFlash::Status()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mStatus;
}

std::vector<uint32_t> SimSpiNorFlash::ErasedSectors()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mErased;
}

void SimSpiNorFlash::FailEraseAt(uint32_t address)
{
    std::lock_guard<std::mutex> guard(mLock);
    mFailingSectors.insert((address % cSize) / cSectorSize);
}

void SimSpiNorFlash::HoldProgramAt(uint32_t address)
{
    std::lock_guard<std::mutex> guard(mLock);
    mHolding = true;
    mHoldAddress = address;
    // Release leaves mHeld set, so without this a second hold would make WaitUntilHeld return at
    // once.
    mHeld = false;
}

bool SimSpiNorFlash::WaitUntilHeld(unsigned milliseconds)
{
    std::unique_lock<std::mutex> guard(mLock);
    return mHoldChanged.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return mHeld; });
}

void SimSpiNorFlash::Release()
{
    std::lock_guard<std::mutex> guard(mLock);
    mHolding = false;
    mHoldChanged.notify_all();
}
