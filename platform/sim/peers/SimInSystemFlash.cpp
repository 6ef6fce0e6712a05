/*
 * Models a serial flash with a page buffer, write protection and a busy period. Command changes
 * state and Answer returns the words read back. Data goes into the buffer first and reaches the
 * array with a separate program command; an erase or program then makes the part busy until enough
 * status reads have been made. Flash addresses carry the page number above a nine-bit byte offset,
 * whereas Byte and Load use linear indexes into the packed array.
 */
#include "platform/sim/peers/SimInSystemFlash.h"

#include <algorithm>

namespace
{
constexpr uint32_t cStatusRead = 0xD7;
constexpr uint32_t cRead = 0x03;
constexpr uint32_t cProtection = 0x3D;
constexpr uint32_t cProtectionOff = 0x2A7F9A;
constexpr uint32_t cProtectionOn = 0x2A7FA9;
constexpr uint32_t cPageErase = 0x81;
constexpr uint32_t cBufferWrite = 0x84;
constexpr uint32_t cBufferProgram = 0x88;
constexpr uint32_t cSectorErase = 0x7C;

constexpr uint8_t cReady = 0x80;
constexpr uint8_t cProtectedBit = 0x02;
} // namespace

SimInSystemFlash::SimInSystemFlash() : mPages(cPages * cPageSize, 0xFF), mBuffer{}, mProtected(true), mBusy(0)
{
    std::fill(mBuffer, mBuffer + cPageSize, 0xFF);
}

// Address 0x205 is page 1, offset 5, which is index 269 in the packed array. The caller holds
// mLock.
uint8_t SimInSystemFlash::ByteAt(uint32_t flashAddress) const
{
    const uint32_t page = flashAddress / cPageStride;
    const uint32_t offset = flashAddress % cPageStride;
    // The byte address has nine bits, but a page holds only 264 bytes: the rest reads erased.
    if (page >= cPages || offset >= cPageSize)
    {
        return 0xFF;
    }
    return mPages[page * cPageSize + offset];
}

void SimInSystemFlash::StartBusy()
{
    mBusy = cBusyPolls;
}

uint32_t SimInSystemFlash::Answer(uint32_t code, uint32_t address)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (code == cStatusRead)
    {
        const uint8_t status =
            static_cast<uint8_t>((mBusy == 0 ? cReady : 0) | (mProtected ? cProtectedBit : 0));
        // Status reads alone run the busy count down, so a driver that never polls finds the part
        // busy for good.
        if (mBusy > 0)
        {
            mBusy--;
        }
        // The part repeats its status for as long as it is clocked.
        return static_cast<uint32_t>(status) * 0x01010101u;
    }
    if (code == cRead)
    {
        // The address is logged as sent. Array reads are answered even while the part is busy,
        // with the first byte in the top bits of the word.
        mReads.push_back(address);
        uint32_t word = 0;
        for (uint32_t i = 0; i < 4; i++)
        {
            word = word << 8 | ByteAt(address + i);
        }
        return word;
    }
    return 0xFFFFFFFF;
}

bool SimInSystemFlash::TakesBytes(uint32_t code) const
{
    return code == cBufferWrite;
}

void SimInSystemFlash::Command(uint32_t code, uint32_t address, const std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (code == cBufferWrite)
    {
        // The buffer takes data even while the array is busy.
        uint32_t offset = (address & 0x1FF) % cPageSize;
        for (uint8_t byte : data)
        {
            mBuffer[offset] = byte;
            offset = (offset + 1) % cPageSize;
        }
        return;
    }
    // Commands other than a buffer write are dropped while busy, protection changes included.
    if (mBusy > 0)
    {
        return;
    }
    const uint32_t page = address / cPageStride;
    if (code == cProtection)
    {
        if (address == cProtectionOff)
        {
            mProtected = false;
        }
        else if (address == cProtectionOn)
        {
            mProtected = true;
        }
        return;
    }
    // Erase and program have no effect, and leave no log entry, while protected or beyond the last
    // page.
    if (mProtected || page >= cPages)
    {
        return;
    }
    if (code == cPageErase)
    {
        std::fill_n(mPages.begin() + page * cPageSize, cPageSize, 0xFF);
        mErased.push_back(page * cPageStride);
        StartBusy();
    }
    else if (code == cBufferProgram)
    {
        for (uint32_t i = 0; i < cPageSize; i++)
        {
            // Programming can clear bits but not set them: 0xF0 over 0x3C leaves 0x30. A page
            // needs an erase first to take arbitrary data, and buffer bytes of 0xFF leave the
            // array as it was.
            mPages[page * cPageSize + i] &= mBuffer[i];
        }
        mProgrammed.push_back(page * cPageStride);
        StartBusy();
    }
    else if (code == cSectorErase)
    {
        // Integer division rounds down to the sector's first page, so any page in it selects the
        // whole sector. Sector erases don't appear in ErasedPages.
        const uint32_t first = page / cSectorPages * cSectorPages;
        std::fill_n(mPages.begin() + first * cPageSize, cSectorPages * cPageSize, 0xFF);
        StartBusy();
    }
}

uint8_t SimInSystemFlash::Byte(uint32_t linear)
{
    std::lock_guard<std::mutex> guard(mLock);
    return linear < mPages.size() ? mPages[linear] : 0xFF;
}

// Fills the array directly, past protection, busy state and the bit-clearing rule. Bytes beyond
// the end are dropped.
void SimInSystemFlash::Load(uint32_t linear, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> guard(mLock);
    for (size_t i = 0; i < bytes.size() && linear + i < mPages.size(); i++)
    {
        mPages[linear + i] = bytes[i];
    }
}

bool SimInSystemFlash::Protected()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mProtected;
}

std::vector<uint32_t> SimInSystemFlash::ErasedPages()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mErased;
}

std::vector<uint32_t> SimInSystemFlash::ProgrammedPages()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mProgrammed;
}

std::vector<uint32_t> SimInSystemFlash::Reads()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mReads;
}
