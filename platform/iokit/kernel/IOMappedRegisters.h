#pragma once

// Kernel address ranges that stand for device windows. The real system maps a device's registers into
// kernel address space and every load or store reaches the device; the stand-in reserves an address
// range that cannot be touched directly (a plain load or store there faults, as a stray access to a
// bus would) and routes the accessors' loads and stores inside it to the window's handler.

#include "platform/iokit/kernel/IOMappedRegisterHandler.h"

#include <cstdint>

class IOMappedRegisters
{
public:
    // Reserves a range of the length for the handler and returns its start; null when it cannot.
    static void* Map(uint64_t length, IOMappedRegisterHandler* handler);
    // Ends the range; waits for accesses already inside the handler. The handler is not called again.
    static void Unmap(void* base);

    // The accessors' way in: false when the address lies in no mapped window (the caller then touches
    // plain memory).
    static bool Read(const volatile void* address, unsigned width, uint32_t* value);
    static bool Write(volatile void* address, unsigned width, uint32_t value);
};
