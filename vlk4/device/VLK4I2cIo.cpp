/*
 * Drives an I2C master through two registers: a control word carries the addresses and state bits,
 * and the next register carries the data byte. A write passes through SetUp, which clears a stuck
 * master with Reset, then sends the sub-address and the byte, and finishes with a word whose
 * set-up bit is clear. A read skips SetUp and sends its address with that bit clear. The public
 * operations hold the recursive lock for their whole sequence, so the words of two calls on one
 * object don't mix. Initialize must come first, since the cache pointer starts out null.
 */
#include "vlk4/device/VLK4I2cIo.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4RegisterCache.h"

namespace
{
// The control word R.
constexpr unsigned int cAddressShift = 8;
constexpr unsigned int cSetUp = 0x10000;      // set while a write cycle is set up; clear in the idle word
constexpr unsigned int cWriteBusy = 0x100000; // read-only
constexpr unsigned int cWriteBusyShift = 20;
constexpr unsigned int cBusBusy = 0x400000; // read-only
constexpr unsigned int cBusBusyShift = 22;
constexpr unsigned int cMasterReset = 0x1000000;
constexpr unsigned int cEndOfRun = 0xFF; // the sub-address of the idle word that ends a run
// What a write of the control word touches: sub-address, device address and the set-up bit; with the
// reset bit for the master's own words, which leave the address's top bit alone. Bit 15 is the top bit of
// an 8-bit device address only: with a 7-bit one it belongs to the block (a clock block's bank select), and
// a transfer that wrote it would clear the block's choice under it.
constexpr unsigned int cMasterMask = 0x17FFF;
constexpr unsigned int cAddressTopBit = 0x80;
// cMasterMask plus the reset bit. Words written with the other masks can't change the reset bit.
constexpr unsigned int cResetMask = 0x1017FFF;
constexpr unsigned int cMasterAddressBits = 0x7F;

// The data word R + 1.
constexpr unsigned int cWriteByteMask = 0xFF;
constexpr unsigned int cReadByteMask = 0xFF00;
constexpr unsigned int cReadByteShift = 8;

constexpr int32_t cPollMilliseconds = 1;
} // namespace

VLK4I2cIo::VLK4I2cIo() : mpRegisterCache(nullptr), mControlRegister(0), mDeviceAddress(0) {}

VLK4I2cIo::~VLK4I2cIo() = default;

// Only stores the settings, without touching the hardware or taking the lock, so it belongs before
// the object is shared between threads.
EKVStatus VLK4I2cIo::Initialize(VLK4RegisterCache* cache, unsigned int controlRegister,
                                unsigned char deviceAddress)
{
    if (cache == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mpRegisterCache = cache;
    mControlRegister = controlRegister;
    mDeviceAddress = deviceAddress;
    return EKV_STATUS_SUCCESS;
}

// Address 0x50 gives 0x17FFF and leaves bit 15 to the block; address 0xA0 adds 0x8000 and gives
// 0x1FFFF.
unsigned int VLK4I2cIo::WordMask() const
{
    return cMasterMask | static_cast<unsigned int>(mDeviceAddress & cAddressTopBit) << cAddressShift;
}

EKVStatus VLK4I2cIo::WriteControl(unsigned int value, unsigned int mask)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return mpRegisterCache->RegisterWrite(mControlRegister, value, mask, 0);
}

EKVStatus VLK4I2cIo::WriteData(unsigned int value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return mpRegisterCache->RegisterWrite(mControlRegister + 1, value, cWriteByteMask, 0);
}

// Returns as soon as the masked bits read zero. A failing read ends the polling at once with its
// own status, so callers that test only for success treat it like a timeout.
EKVStatus VLK4I2cIo::WaitForClear(unsigned int mask, unsigned int shift, unsigned polls)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    for (unsigned poll = 0; poll < polls; poll++)
    {
        // The first read comes without a delay, so 5 polls sleep at most 4 times.
        if (poll > 0)
        {
            EKVTime::Sleep(cPollMilliseconds);
        }
        unsigned int busy = 0;
        const EKVStatus status = mpRegisterCache->RegisterRead(mControlRegister, &busy, mask, shift);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
        if (busy == 0)
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4I2cIo::WaitForWriteNotBusy()
{
    return WaitForClear(cWriteBusy, cWriteBusyShift, cWritePolls);
}

EKVStatus VLK4I2cIo::WaitForI2cNotBusy()
{
    return WaitForClear(cBusBusy, cBusBusyShift, cBusPolls);
}

EKVStatus VLK4I2cIo::SetUp()
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    // A failed poll leads to a reset, not an error. Without a cache, Reset fails in its first
    // write, and that status reaches the caller.
    if (WaitForWriteNotBusy() != EKV_STATUS_SUCCESS)
    {
        status = Reset();
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    // Written after a possible reset, because Reset leaves the address fields at zero. Device
    // address 0x50 gives 0x15000.
    status = WriteControl(static_cast<unsigned int>(mDeviceAddress) << cAddressShift | cSetUp, WordMask());
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    if (WaitForI2cNotBusy() != EKV_STATUS_SUCCESS)
    {
        status = Reset();
    }
    return status;
}

EKVStatus VLK4I2cIo::Finish()
{
    // The idle word clears the set-up bit, so it waits until the byte's write cycle is over. If
    // the wait fails, the idle word isn't sent.
    const EKVStatus status = WaitForWriteNotBusy();
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return WriteControl(static_cast<unsigned int>(mDeviceAddress) << cAddressShift, WordMask());
}

EKVStatus VLK4I2cIo::Start()
{
    EKVAutoLock hold(&mLock);
    const EKVStatus status = SetUp();
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return Finish();
}

EKVStatus VLK4I2cIo::RegisterWrite(unsigned char subAddress, unsigned char value)
{
    EKVAutoLock hold(&mLock);
    EKVStatus status = SetUp();
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // SetUp's word carried sub-address 0. This one names the target register, and repeats the
    // device address because a reset at the end of SetUp clears it.
    status = WriteControl(static_cast<unsigned int>(mDeviceAddress) << cAddressShift | subAddress | cSetUp,
                          WordMask());
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    status = WriteData(value);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return Finish();
}

EKVStatus VLK4I2cIo::MultiRegisterWrite(VLK4_I2cIoRegisterLoadItem* items)
{
    if (items == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVAutoLock hold(&mLock);
    EKVStatus status = SetUp();
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    const unsigned int address = static_cast<unsigned int>(mDeviceAddress) << cAddressShift;
    // One SetUp serves the whole run. Every item sends its own control word and byte, then waits
    // for the write cycle before the next item may replace them.
    for (unsigned index = 0; index < cMaxItems; index++)
    {
        const VLK4_I2cIoRegisterLoadItem& item = items[index];
        status = WriteControl(address | item.subAddress | cSetUp, WordMask());
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
        status = WriteData(item.value);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
        if (WaitForWriteNotBusy() != EKV_STATUS_SUCCESS)
        {
            status = Reset();
            if (status != EKV_STATUS_SUCCESS)
            {
                return status;
            }
        }
        if (item.last != 0)
        {
            return WriteControl(address | cEndOfRun, WordMask());
        }
    }
    // No item was marked last: the run is ended where the index would wrap, and nothing past the list's
    // 256th item is read.
    WriteControl(address | cEndOfRun, WordMask());
    // The list error is reported even if the closing write fails.
    return EKV_STATUS_BAD_PARAMETER;
}

EKVStatus VLK4I2cIo::RegisterRead(unsigned char subAddress, unsigned char& value)
{
    EKVAutoLock hold(&mLock);
    // With the set-up bit clear, this word starts the read: device 0x50 and sub-address 0x12 give
    // 0x5012. It must precede the data read, which takes the byte from the upper half of the data
    // word. On failure, value is left unchanged.
    EKVStatus status =
        WriteControl(static_cast<unsigned int>(mDeviceAddress) << cAddressShift | subAddress, WordMask());
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    unsigned int byte = 0;
    status = mpRegisterCache->RegisterRead(mControlRegister + 1, &byte, cReadByteMask, cReadByteShift);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    value = static_cast<unsigned char>(byte);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4I2cIo::Reset()
{
    EKVAutoLock hold(&mLock);
    const unsigned int address = (mDeviceAddress & cMasterAddressBits) << cAddressShift;
    EKVStatus status = WriteControl(address | cSetUp, cMasterMask);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The result is ignored: a bus that stays busy is a reason to go on with the reset.
    WaitForI2cNotBusy();
    status = WriteControl(cMasterReset | cSetUp, cResetMask);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    WaitForWriteNotBusy();
    // Releases the reset bit but keeps the set-up bit, with both addresses at zero. Only the final
    // bus wait decides whether the reset succeeded.
    status = WriteControl(cSetUp, cResetMask);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    WaitForWriteNotBusy();
    return WaitForI2cNotBusy();
}

EKVStatus VLK4I2cIo::DisableReadCycle()
{
    // Parks the master with the set-up bit set, so no read cycle starts: 0x150FF for device 0x50.
    // EnableReadCycle writes the same word with that bit clear, 0x50FF.
    EKVAutoLock hold(&mLock);
    return WriteControl((mDeviceAddress & cMasterAddressBits) << cAddressShift | cSetUp | cEndOfRun,
                        cMasterMask);
}

EKVStatus VLK4I2cIo::EnableReadCycle()
{
    EKVAutoLock hold(&mLock);
    return WriteControl((mDeviceAddress & cMasterAddressBits) << cAddressShift | cEndOfRun, cMasterMask);
}
