#pragma once

// The devices' audio: 16 channels of 32-bit samples at 48 kHz, interleaved (one sample frame is the 16
// channels' samples of one instant, 64 bytes), in a ring in card memory that the device fills without
// pause; each frame notice names the stretch of the ring that belongs to its frame. The signal is a tone
// of its own frequency per channel, a whole number of hertz, so that the ring of one second's samples
// repeats exactly and is written once.

#include <cstdint>

class SimCardMemory;

class SimAudio
{
public:
    static constexpr unsigned cChannels = 16;
    static constexpr uint32_t cSampleBytes = 4;
    static constexpr uint32_t cSampleFrameBytes = cChannels * cSampleBytes;
    static constexpr uint32_t cSampleRate = 48000;
    // The ring holds one second of sample frames.
    static constexpr uint32_t cRingSampleFrames = cSampleRate;
    static constexpr uint32_t cRingBytes = cRingSampleFrames * cSampleFrameBytes;
    // A quarter of full scale.
    static constexpr int32_t cAmplitude = 0x20000000;

    // Channel c carries a tone of 250 x (c + 1) Hz.
    static uint32_t Frequency(unsigned channel);
    // The sample of the channel at that index of the device's continuous audio.
    static int32_t Sample(unsigned channel, uint64_t index);
    // Where the sample frame of that index lies in the ring.
    static uint32_t RingOffset(uint64_t index);
    // Writes the ring's samples at that card address; false when card memory refused them.
    static bool WriteRing(SimCardMemory& memory, uint64_t address);
};
