#pragma once

// What the OS services of the portable core need of the one driver object: its command gate, on which
// events sleep, and its device register accessors. The driver object registers itself in spMacDriver
// for as long as it exists.

#include "platform/iokit/kernel/IOCommandGate.h"

#include <cstdint>

class VLK4MacDriverServices
{
public:
    virtual ~VLK4MacDriverServices() = default;

    // The driver object, or null while there is none.
    static VLK4MacDriverServices* spMacDriver;

    virtual IOCommandGate* GetCommandGate() = 0;

    // Whether the device is powered down (the driver's power word is 0). A driver object without power
    // management never is.
    virtual bool IsPoweredDown() { return false; }

    // The device register accessors: the Big variants swap bytes. While the device's windows are
    // not mapped, writes do nothing and reads return all ones.
    virtual void IOWriteLittleInt32(volatile void* address, uint32_t value) = 0;
    virtual void IOWriteLittleInt16(volatile void* address, uint16_t value) = 0;
    virtual void IOWriteBigInt32(volatile void* address, uint32_t value) = 0;
    virtual void IOWriteBigInt16(volatile void* address, uint16_t value) = 0;
    virtual void IOWriteInt8(volatile void* address, uint8_t value) = 0;
    virtual uint32_t IOReadLittleInt32(volatile void* address) = 0;
    virtual uint16_t IOReadLittleInt16(volatile void* address) = 0;
    virtual uint32_t IOReadBigInt32(volatile void* address) = 0;
    virtual uint16_t IOReadBigInt16(volatile void* address) = 0;
    virtual uint8_t IOReadInt8(volatile void* address) = 0;
};
