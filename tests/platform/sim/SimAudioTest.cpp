/*
 * Checks the generated audio test signal, first as a function of channel and sample number, then
 * as the ring laid out in card memory. The tone test measures frequency and peak from the samples
 * alone. The ring test reads the bytes back and compares them with the same sample function, so it
 * relies on the tones being right.
 */
#include "platform/sim/SimAudio.h"

#include "platform/sim/SimCardMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace
{

TEST(SimAudioTest, EachChannelIsAToneOfItsOwnFrequency)
{
    std::set<uint32_t> frequencies;
    for (unsigned channel = 0; channel < SimAudio::cChannels; channel++)
    {
        SCOPED_TRACE(channel);
        const uint32_t frequency = SimAudio::Frequency(channel);
        frequencies.insert(frequency);
        // A tone crosses zero upwards once a period: that many times a second.
        unsigned upward = 0;
        int32_t peak = 0;
        for (uint64_t i = 0; i < SimAudio::cSampleRate; i++)
        {
            const int32_t before = SimAudio::Sample(channel, i);
            const int32_t after = SimAudio::Sample(channel, i + 1);
            if (before < 0 && after >= 0)
            {
                upward++;
            }
            peak = std::max(peak, std::abs(before));
        }
        EXPECT_EQ(frequency, upward);
        // Samples need not land exactly on the crest, so the peak may fall short by one percent
        // but never exceed the amplitude.
        EXPECT_GE(peak, SimAudio::cAmplitude - SimAudio::cAmplitude / 100);
        EXPECT_LE(peak, SimAudio::cAmplitude);
        // The signal repeats every second.
        EXPECT_EQ(SimAudio::Sample(channel, 1234),
                  SimAudio::Sample(channel, 1234 + 5 * SimAudio::cSampleRate));
    }
    // The set drops duplicates, so its size matches only if no two channels share a frequency.
    EXPECT_EQ(SimAudio::cChannels, frequencies.size());
    EXPECT_EQ(0, SimAudio::Sample(SimAudio::cChannels, 10));
}

TEST(SimAudioTest, TheRingHoldsTheInterleavedSamplesLittleEndian)
{
    SimCardMemory memory;
    constexpr uint64_t kAddress = 0x200000;
    ASSERT_TRUE(SimAudio::WriteRing(memory, kAddress));
    std::vector<uint8_t> ring(SimAudio::cRingBytes);
    ASSERT_TRUE(memory.Read(kAddress, ring.data(), ring.size()));
    // The first two frames, one inside, and the last frame of the ring.
    for (uint32_t index : {0u, 1u, 12000u, 47999u})
    {
        for (unsigned channel = 0; channel < SimAudio::cChannels; channel++)
        {
            const uint8_t* at = &ring[index * SimAudio::cSampleFrameBytes + channel * 4];
            const uint32_t sample = at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
            EXPECT_EQ(static_cast<uint32_t>(SimAudio::Sample(channel, index)), sample)
                << index << " " << channel;
        }
    }
    EXPECT_EQ(0u, SimAudio::RingOffset(48000));
    // The ring holds 48000 frames of 64 bytes, so frame 48007 wraps to frame 7, at byte 448.
    EXPECT_EQ(64u * 7, SimAudio::RingOffset(48007));
}

} // namespace
