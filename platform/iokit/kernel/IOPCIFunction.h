#pragma once

// What the bus offers of one PCI function: its configuration space, the memory windows behind its base
// address registers and its interrupts. A device model (or a real bus) implements it; IOPCIDevice is
// the kernel's nub over it.

#include <cstdint>

class IOPCIInterruptSink;

class IOPCIFunction
{
public:
    virtual ~IOPCIFunction() = default;

    // Configuration space: 256 bytes; widths 1, 2 or 4 at naturally aligned offsets.
    virtual uint32_t ConfigRead(uint8_t offset, unsigned width) = 0;
    virtual void ConfigWrite(uint8_t offset, unsigned width, uint32_t value) = 0;

    // The memory window behind base address register index 0 to 5: its length in bytes (0: none) and
    // its bus address.
    virtual uint64_t WindowLength(unsigned index) = 0;
    virtual uint64_t WindowBusAddress(unsigned index) = 0;
    // An access of 1, 2 or 4 bytes at a byte offset inside the window; values as on the bus.
    virtual uint32_t WindowRead(unsigned index, uint64_t offset, unsigned width) = 0;
    virtual void WindowWrite(unsigned index, uint64_t offset, unsigned width, uint32_t value) = 0;

    // Whether the function can signal interrupts by message besides its level line.
    virtual bool HasMessageSignalledInterrupts() = 0;
    // Switches the function between its level line (false) and messages (true), as writing its
    // message capability's enable bit does.
    virtual void SetMessageSignalled(bool enable) = 0;
    // Where the function's interrupts go; null stops them.
    virtual void SetInterruptSink(IOPCIInterruptSink* sink) = 0;
};
