#include "platform/sim/SimAudio.h"

#include "platform/sim/SimCardMemory.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace
{
constexpr uint32_t kBaseFrequency = 250;

// One period of a sine at 1 Hz, one entry per sample: every channel's tone is a whole number of hertz,
// so its sample at index i is entry (frequency x i) mod 48000.
const std::vector<int32_t>& SineTable()
{
    static const std::vector<int32_t> table = []
    {
        std::vector<int32_t> sine(SimAudio::cSampleRate);
        for (uint32_t i = 0; i < SimAudio::cSampleRate; i++)
        {
            const double angle = 2.0 * std::numbers::pi * i / SimAudio::cSampleRate;
            sine[i] = static_cast<int32_t>(std::lround(SimAudio::cAmplitude * std::sin(angle)));
        }
        return sine;
    }();
    return table;
}
} // namespace

uint32_t SimAudio::Frequency(unsigned channel)
{
    return kBaseFrequency * (channel + 1);
}

int32_t SimAudio::Sample(unsigned channel, uint64_t index)
{
    if (channel >= cChannels)
    {
        return 0;
    }
    const uint64_t phase = Frequency(channel) * (index % cSampleRate) % cSampleRate;
    return SineTable()[static_cast<size_t>(phase)];
}

uint32_t SimAudio::RingOffset(uint64_t index)
{
    return static_cast<uint32_t>(index % cRingSampleFrames) * cSampleFrameBytes;
}

bool SimAudio::WriteRing(SimCardMemory& memory, uint64_t address)
{
    std::vector<uint8_t> ring(cRingBytes);
    for (uint32_t index = 0; index < cRingSampleFrames; index++)
    {
        for (unsigned channel = 0; channel < cChannels; channel++)
        {
            // Little-endian, as the host's writers read the samples.
            const auto sample = static_cast<uint32_t>(Sample(channel, index));
            uint8_t* at = &ring[static_cast<size_t>(index) * cSampleFrameBytes + channel * cSampleBytes];
            for (uint32_t b = 0; b < cSampleBytes; b++)
            {
                at[b] = static_cast<uint8_t>(sample >> (8 * b));
            }
        }
    }
    return memory.Write(address, ring.data(), ring.size());
}
