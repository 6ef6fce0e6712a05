#pragma once

// The audio engine of a board: its 64-bit audio clock ("AudioClockLow", "AudioClockHigh") counts the
// board's device time, samples at 48 kHz, so that a manual clock drives it; and while capture is on
// ("Control" bit 0) its capture write head moves through the ring from the capture write offset at which
// capture started, one sample instant of the devices' default layout (16 channels of 32-bit samples, 64
// bytes) per tick, wrapping at the ring size that the burst wrap count gives. A stop leaves the head where
// it got to. Every other word of the block is plain storage.

#include <cstdint>
#include <memory>

class SimDeviceClock;
class SimRegisterSpace;

class SimAudioBufferPeer
{
public:
    static constexpr uint32_t cBurstBytes = 1024;
    static constexpr uint32_t cSampleBytes = 64;

    // Installs the peer on the board of that name when the board has the block.
    static void Install(const char* board, SimRegisterSpace& registers, SimDeviceClock& clock);
    // The block's first register on the board of that name; 0 when it has none.
    static uint32_t Base(const char* board);
};
