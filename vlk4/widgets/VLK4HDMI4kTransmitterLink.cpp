/*
 * Feeds an HDMI transmitter's I2C command queue through the output block's registers and reads
 * sink state and EDID bytes back. WriteProgram is the path to the transmitter: it measures a
 * program, then waits for room through WaitForI2CWrite before each command, and SendName builds
 * its InfoFrame program for the same path. The sink queries decode the one word that
 * ReadStatusWord fetches. Attach has to come first: without a register cache no command can be
 * queued and no sink is seen.
 */
#include "vlk4/widgets/VLK4HDMI4kTransmitterLink.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4RegisterCache.h"

namespace
{
constexpr int32_t cQueueGroup = 73;
constexpr int32_t cProgress = 6;
// A command is sent once at most this many are still queued. The depth field is 8 bits wide, so it
// can report up to 255.
constexpr unsigned cCommandRoom = 128;
constexpr unsigned cCommandTimeout = 100;
} // namespace

void VLK4HDMI4kTransmitterLink::Attach(VLK4RegisterCache* cache, unsigned long base)
{
    // Only the pointer is kept and it is not freed here, so the cache has to outlive the link.
    mpCache = cache;
    mBase = base;
}

void VLK4HDMI4kTransmitterLink::PollPause()
{
    EKVTime::Sleep(0);
}

EKVStatus VLK4HDMI4kTransmitterLink::WaitForI2CWrite(unsigned level, unsigned timeout_ms)
{
    if (mpCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    EKVTimer timer;
    timer.Start();
    for (;;)
    {
        unsigned depth = 0;
        const EKVStatus status = cFIFODepth.Read(mpCache, mBase, depth);
        if (status <= 0)
        {
            return status;
        }
        // The depth is tested before the time, so a queue that is already low enough succeeds even
        // with a timeout of 0.
        if (depth <= level)
        {
            return EKV_STATUS_SUCCESS;
        }
        if (timer.ElapsedTime() >= timeout_ms)
        {
            return EKV_STATUS_TIMEOUT;
        }
        PollPause();
    }
}

EKVStatus VLK4HDMI4kTransmitterLink::WriteProgram(const uint16_t* program, bool log)
{
    if (program == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mpCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // The whole program is measured before the first command goes out. An empty program, whose
    // first word is the end mark, sends nothing and succeeds.
    unsigned length = 0;
    while (length < cMaxProgram && program[length] != cProgramEnd)
    {
        length++;
    }
    if (length == cMaxProgram)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    for (unsigned i = 0; i < length; i++)
    {
        EKVStatus status = WaitForI2CWrite(cCommandRoom, cCommandTimeout);
        if (status <= 0)
        {
            return status;
        }
        // The device address goes above the 16-bit command: 0xC219 for device 0x39 is written as
        // 0x0039C219.
        status = cI2CWrite.Write(mpCache, mBase, (static_cast<uint32_t>(cTransmitterAddress) << 16) | program[i]);
        if (log)
        {
            EKV_REPORT(cQueueGroup, cProgress, "VLK4HDMI4kOutV2Widget::WriteI2C - add %02x  data %02x",
                       program[i] >> 8, program[i] & 0xFF);
        }
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kTransmitterLink::ReadStatusWord(uint32_t& word)
{
    if (mpCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    unsigned value = 0;
    const EKVStatus status = cI2CRead.Read(mpCache, mBase, value);
    // On a failed read the caller's word stays as it was.
    if (status > 0)
    {
        word = value;
    }
    return status;
}

bool VLK4HDMI4kTransmitterLink::IsSinkPresent()
{
    uint32_t word = 0;
    return ReadStatusWord(word) > 0 && (word & cHDMIDetect) != 0;
}

bool VLK4HDMI4kTransmitterLink::IsSinkReadActive()
{
    uint32_t word = 0;
    return ReadStatusWord(word) > 0 && (word & cEDIDActive) != 0;
}

bool VLK4HDMI4kTransmitterLink::IsConfigWriteActive()
{
    if (mpCache == nullptr)
    {
        return true;
    }
    unsigned depth = 0;
    return cFIFODepth.Read(mpCache, mBase, depth) <= 0 || depth != 0;
}

EKVStatus VLK4HDMI4kTransmitterLink::WaitForSinkRead(unsigned timeout_ms)
{
    EKVTimer timer;
    timer.Start();
    for (;;)
    {
        if (!IsSinkReadActive())
        {
            return EKV_STATUS_SUCCESS;
        }
        if (timer.ElapsedTime() >= timeout_ms)
        {
            return EKV_STATUS_TIMEOUT;
        }
        PollPause();
    }
}

EKVStatus VLK4HDMI4kTransmitterLink::ReadEDIDByte(unsigned char block, unsigned char offset, unsigned char& byte)
{
    if (block > 1 || offset >= 128)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (mpCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // The two blocks form one 256-byte space, so block 1, offset 5 is address 133. The address has
    // to be written first, because the status word read next carries the byte it selects in bits 8
    // to 15.
    EKVStatus status = cI2CRead.Write(mpCache, mBase, static_cast<uint32_t>(block) * 128u + offset);
    if (status <= 0)
    {
        return status;
    }
    uint32_t word = 0;
    status = ReadStatusWord(word);
    if (status <= 0)
    {
        return status;
    }
    byte = (word & cHDMIDetect) != 0 ? static_cast<unsigned char>(EDIDData(word)) : 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kTransmitterLink::SendName(const char* vendor, const char* product, bool log)
{
    if (vendor == nullptr || product == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // 5 header commands, 8 and 16 name characters and 2 closing commands make 31, or 32 with the
    // end mark, well within the 64 places.
    uint16_t program[cMaxProgram];
    unsigned n = 0;
    unsigned sum = 0;
    for (unsigned i = 0; i < cVendorNameSize; i++)
    {
        sum += static_cast<unsigned char>(vendor[i]);
    }
    for (unsigned i = 0; i < cProductNameSize; i++)
    {
        sum += static_cast<unsigned char>(product[i]);
    }
    for (const uint16_t command : {0xBFC1, 0xC083, 0xC101, 0xC219})
    {
        program[n++] = command;
    }
    // The InfoFrame's bytes must sum to 0 modulo 256. The header 0x83, 0x01, 0x19 sums to 0x9D,
    // which leaves 0x63 to share with the names: characters summing to 0x210 give the checksum
    // 0x53.
    program[n++] = static_cast<uint16_t>(0xC300 | ((0x63u - sum) & 0xFF));
    for (unsigned i = 0; i < cVendorNameSize; i++)
    {
        program[n++] = static_cast<uint16_t>(((0xC4u + i) << 8) | static_cast<unsigned char>(vendor[i]));
    }
    for (unsigned i = 0; i < cProductNameSize; i++)
    {
        program[n++] = static_cast<uint16_t>(((0xCCu + i) << 8) | static_cast<unsigned char>(product[i]));
    }
    // This zero is the last of the 0x19 (25) data bytes the header announces, after 8 and 16
    // characters. It adds nothing to the checksum.
    program[n++] = 0xDC00;
    program[n++] = 0xDE00;
    program[n] = cProgramEnd;
    return WriteProgram(program, log);
}

void VLK4HDMI4kTransmitterLink::FillName(char* stored, unsigned size, const char* name)
{
    bool ended = false;
    for (unsigned i = 0; i < size; i++)
    {
        if (!ended && name[i] == '\0')
        {
            ended = true;
        }
        // Once the end is seen, name is not read again, so a string shorter than size is not
        // overrun: "AB" with size 4 is stored as A, B and two spaces.
        stored[i] = ended ? ' ' : name[i];
    }
}
