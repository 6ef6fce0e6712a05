#pragma once

// What stands behind a mapped device window: the device side of every load and store that the
// kernel makes through the byte-order accessors. Offsets are bytes from the window's start; widths
// are 1, 2 or 4 bytes; values are as they travel on the bus (little-endian).

#include <cstdint>

class IOMappedRegisterHandler
{
public:
    virtual ~IOMappedRegisterHandler() = default;

    virtual uint32_t ReadRegister(uint64_t offset, unsigned width) = 0;
    virtual void WriteRegister(uint64_t offset, unsigned width, uint32_t value) = 0;
};
