#pragma once

#include "vlk4/widgets/VLK4HDMI4kTransmitterLink.h"

#include <cstdint>

// A transmitter program under construction, always ended by the end mark. A command beyond the buffer is
// dropped and marks the program as overflowed, for its sender to refuse.
struct VLK4HDMI4kProgram
{
    uint16_t words[VLK4HDMI4kTransmitterLink::cMaxProgram];
    unsigned n = 0;
    bool overflow = false;

    void Add(unsigned command)
    {
        if (n + 1 >= VLK4HDMI4kTransmitterLink::cMaxProgram)
        {
            overflow = true;
            return;
        }
        words[n++] = static_cast<uint16_t>(command);
        words[n] = VLK4HDMI4kTransmitterLink::cProgramEnd;
    }
    // Register in the high byte, value in the low one.
    void Add(unsigned reg, unsigned value) { Add(((reg & 0xFF) << 8) | (value & 0xFF)); }
};
