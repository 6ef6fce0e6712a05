#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4_I2cIoRegisterLoadItem.h"

#include <array>
#include <cstddef>
#include <cstdint>

class VLK4RegisterCache;

// A chip on an I2C bus behind the FPGA's I2C master, which a pair of registers drives: the control word R
// (sub-address, device address, the set-up bit, the two busy bits and the master's reset) and the data word
// R + 1 (the byte to write, the byte read). A block makes its own, one per chip it talks to, and reaches
// the registers through the device's register cache with explicit masks.
//
// The lock serialises the operations of one object and is recursive, so Reset runs inside the others. Two
// objects on the same register pair are not serialised against each other.
class VLK4I2cIo
{
public:
    // A run of MultiRegisterWrite ends within this many items (the item index is 8-bit).
    static constexpr unsigned cMaxItems = 256;
    // Busy polls, 1 ms apart: a byte's write cycle and the bus.
    static constexpr unsigned cWritePolls = 5;
    static constexpr unsigned cBusPolls = 300;

    VLK4I2cIo();
    virtual ~VLK4I2cIo();

    VLK4I2cIo(const VLK4I2cIo&) = delete;
    VLK4I2cIo& operator=(const VLK4I2cIo&) = delete;

    // The cache is not owned. -6 for a null cache, which stores nothing.
    virtual EKVStatus Initialize(VLK4RegisterCache* cache, unsigned int controlRegister,
                                 unsigned char deviceAddress);
    // Sets up a write cycle and leaves the master idle.
    virtual EKVStatus Start();
    virtual EKVStatus RegisterWrite(unsigned char subAddress, unsigned char value);
    // Writes the items in order up to the one marked last and ends the run with the idle word. A list with
    // no item marked last among its first 256 ends there with the idle word and -11; -6 without a list.
    virtual EKVStatus MultiRegisterWrite(VLK4_I2cIoRegisterLoadItem* items);
    // A constant load table, written from a copy of its own: the run takes its items as writable.
    template <size_t N> EKVStatus MultiRegisterWrite(const std::array<VLK4_I2cIoRegisterLoadItem, N>& table)
    {
        std::array<VLK4_I2cIoRegisterLoadItem, N> items = table;
        return MultiRegisterWrite(items.data());
    }
    // Starts a read cycle of the sub-address and takes the byte the master latched; it waits for nothing.
    virtual EKVStatus RegisterRead(unsigned char subAddress, unsigned char& value);
    // Pulses the master's reset; the result of the last bus wait.
    virtual EKVStatus Reset();
    virtual EKVStatus DisableReadCycle();
    virtual EKVStatus EnableReadCycle();

    // Polls the write-busy bit (5 reads) or the bus-busy bit (300 reads): 2 once it reads 0, -2 when it
    // never does, a failing read's status.
    EKVStatus WaitForWriteNotBusy();
    EKVStatus WaitForI2cNotBusy();

protected:
    VLK4RegisterCache* mpRegisterCache;
    unsigned int mControlRegister;
    unsigned char mDeviceAddress;
    EKVLock mLock;

private:
    // What every write cycle begins with: the master free to write, the set-up word, the bus free; a busy
    // master is reset, and a reset that fails ends it.
    EKVStatus SetUp();
    // The last step of a write: once the cycle is done, the idle word.
    EKVStatus Finish();
    EKVStatus WaitForClear(unsigned int mask, unsigned int shift, unsigned polls);
    EKVStatus WriteControl(unsigned int value, unsigned int mask);
    // The mask of a transfer's control word: bit 15 only for an 8-bit device address.
    unsigned int WordMask() const;
    EKVStatus WriteData(unsigned int value);
};
