#pragma once

// A serial flash chip behind a configuration engine's SPI flash port. The engine shifts out a command
// byte and three address bytes, then either clocks in four bytes for the host (a read: the chip's answer,
// first byte first) or shifts out the transaction's data bytes. A chip that has just erased or programmed
// stays busy for a few status reads, counted rather than timed, so that a test never waits on the clock.

#include <cstdint>
#include <vector>

class SimFlashChip
{
public:
    virtual ~SimFlashChip() = default;

    // The four bytes the chip drives after the command and its address, the first in bits 31-24.
    virtual uint32_t Answer(uint32_t code, uint32_t address) = 0;
    // A command with the data bytes that followed its address (none for a bare command).
    virtual void Command(uint32_t code, uint32_t address, const std::vector<uint8_t>& data) = 0;
    // Whether the engine sends the transaction's data one byte per data-register write (in bits 7-0)
    // rather than a word (first byte in bits 31-24).
    virtual bool TakesBytes(uint32_t code) const = 0;
};
