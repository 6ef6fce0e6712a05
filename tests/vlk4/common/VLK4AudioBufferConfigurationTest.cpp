/*
 * Checks the audio buffer record: how many samples and bytes go with each video frame, how large
 * its sample units are, and which values its setters and state words accept. Where the sample rate
 * does not divide evenly by the frame rate, frames carry differing counts in a repeating cadence,
 * and the tests compare its sum with exact integer arithmetic instead of a rounded rate. Calls
 * return 2 on success and -2 when there is no answer.
 */
#include "vlk4/common/VLK4AudioBufferConfiguration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Frame rates as frames per second = numerator / denominator, by video rate 1 to 17.
struct Rate
{
    uint64_t numerator;
    uint64_t denominator;
};

// Entry 0 is a filler that lets the video rate value index the table directly; the loops start at
// 1.
const Rate cRates[18] = {
    {0, 1},        {15000, 1001}, {15, 1},       {24000, 1001}, {24, 1},        {25, 1},
    {30000, 1001}, {30, 1},       {48000, 1001}, {48, 1},       {50, 1},        {60000, 1001},
    {60, 1},       {96000, 1001}, {96, 1},       {100, 1},      {120000, 1001}, {120, 1},
};

// Reads one full cadence through the public getters, asking for the frame count first because it
// bounds the loop. If that call fails, the count stays zero and the result is empty, which the
// caller checks for.
std::vector<unsigned> Entries(const VLK4AudioBufferConfiguration& record, VLK4VideoRate rate)
{
    unsigned frames = 0;
    EXPECT_EQ(record.GetNumCadenceFrames(rate, frames), 2);
    std::vector<unsigned> entries;
    for (unsigned frame = 0; frame < frames; ++frame)
    {
        unsigned samples = 0;
        EXPECT_EQ(record.GetSamplesPerCadenceFrame(rate, frame, samples), 2);
        entries.push_back(samples);
    }
    return entries;
}

} // namespace

TEST(VLK4AudioBufferConfigurationTest, EveryCadenceCarriesExactlyTheSamplesOfItsFrames)
{
    // Both channel counts of both sample rates, both sample formats, every video rate: 4 sets of 17.
    for (uint32_t audio : {3u, 4u, 7u, 8u})
    {
        // Formats 3 and 4 run at 48 kHz, 7 and 8 at 96 kHz; within each pair the first has 8
        // channels and the second 16.
        const uint64_t sampleRate = audio <= 4 ? 48000 : 96000;
        const unsigned channels = audio == 3 || audio == 7 ? 8 : 16;
        for (uint32_t sample : {1u, 2u})
        {
            // Sample format 1 stores a sample in four bytes, format 2 in three.
            const unsigned bytesPerSample = sample == 1 ? 4 : 3;
            VLK4AudioBufferConfiguration record(static_cast<VLK4AudioFormat>(audio),
                                                static_cast<VLK4SampleFormat>(sample));
            for (uint32_t r = 1; r <= 17; ++r)
            {
                SCOPED_TRACE("audio " + std::to_string(audio) + " sample " + std::to_string(sample) +
                             " rate " + std::to_string(r));
                const VLK4VideoRate rate = static_cast<VLK4VideoRate>(r);
                const std::vector<unsigned> entries = Entries(record, rate);
                ASSERT_FALSE(entries.empty());
                // The check below cross-multiplies to avoid fractions. At 30000/1001 and 48 kHz
                // the five entries sum to 8008, and 8008 x 30000 equals 48000 x 5 x 1001, both
                // 240240000.
                uint64_t sum = 0;
                unsigned largest = 0;
                for (unsigned entry : entries)
                {
                    sum += entry;
                    largest = std::max(largest, entry);
                    if (sample == 2)
                    {
                        EXPECT_EQ(entry % 4, 0u) << "a four-sample cadence keeps whole groups";
                    }
                }
                // sum = sample rate x N / (numerator / denominator)
                EXPECT_EQ(sum * cRates[r].numerator, sampleRate * entries.size() * cRates[r].denominator);

                unsigned value = 0;
                ASSERT_EQ(record.GetMaxSamplesPerCadenceFrame(rate, value), 2);
                EXPECT_EQ(value, largest);
                ASSERT_EQ(record.GetMaxBytesPerCadenceFrame(rate, value), 2);
                EXPECT_EQ(value, largest * bytesPerSample * channels);
                ASSERT_EQ(record.GetBytesPerCadenceFrame(rate, 0, value), 2);
                EXPECT_EQ(value, entries[0] * bytesPerSample * channels);

                // The table starts with the entry count and the largest entry, and the entries
                // follow: at 29.97 and 48 kHz with single samples it reads 5, 1602, 1602, 1601,
                // 1602, 1601, 1602.
                const uint32_t* table = record.GetCadenceTable(rate);
                ASSERT_NE(table, nullptr);
                EXPECT_EQ(table[0], entries.size());
                EXPECT_EQ(table[1], largest);
                EXPECT_EQ(std::vector<unsigned>(table + 2, table + 2 + table[0]), entries);
            }
        }
    }
}

TEST(VLK4AudioBufferConfigurationTest, SixteenChannelsAt2997)
{
    VLK4AudioBufferConfiguration record(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit);
    EXPECT_EQ(Entries(record, VLK4_VideoRate_2997), (std::vector<unsigned>{1602, 1601, 1602, 1601, 1602}));
    unsigned value = 0;
    // The frame number wraps around the cadence: frame 8 of a five-frame cadence is entry 3, which
    // is 1601.
    ASSERT_EQ(record.GetSamplesPerCadenceFrame(VLK4_VideoRate_2997, 8, value), 2);
    EXPECT_EQ(value, 1601u);
    ASSERT_EQ(record.GetBytesPerCadenceFrame(VLK4_VideoRate_2997, 0, value), 2);
    EXPECT_EQ(value, 1602u * 4 * 16);
    ASSERT_EQ(record.GetMaxSamplesPerCadenceFrame(VLK4_VideoRate_2997, value), 2);
    EXPECT_EQ(value, 1602u);
    ASSERT_EQ(record.GetMaxBytesPerCadenceFrame(VLK4_VideoRate_2997, value), 2);
    EXPECT_EQ(value, 1602u * 4 * 16);

    VLK4AudioBufferConfiguration grouped(VLK4_AudioFormat_8Channel_96kHz, VLK4_SampleFormat_4Sample_24Bit);
    // The five frames need 4004 samples in all. Since each count must be a multiple of four, the
    // first frame takes 804 and the rest 800, not 801 here and there.
    EXPECT_EQ(Entries(grouped, VLK4_VideoRate_11988), (std::vector<unsigned>{804, 800, 800, 800, 800}));
    // Frame 5 wraps to entry 0, hence 804 samples.
    ASSERT_EQ(grouped.GetBytesPerCadenceFrame(VLK4_VideoRate_11988, 5, value), 2);
    EXPECT_EQ(value, 804u * 3 * 8);
}

TEST(VLK4AudioBufferConfigurationTest, NoCadenceForFewChannelsUnknownFormatsOrRates)
{
    struct Case
    {
        uint32_t audio;
        uint32_t sample;
        uint32_t rate;
    };
    // The first four rows have only two or four channels, the next two an audio format outside 1
    // to 8, then come two bad sample formats, and the last four use rates just outside 1 to 17.
    const Case cases[] = {
        {1, 1, 6}, {2, 1, 6}, {5, 2, 6}, {6, 2, 6},  {0, 1, 6}, {9, 1, 6},
        {4, 0, 6}, {4, 3, 6}, {4, 1, 0}, {4, 1, 18}, {8, 2, 0}, {8, 2, 18},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("audio " + std::to_string(c.audio) + " sample " + std::to_string(c.sample) + " rate " +
                     std::to_string(c.rate));
        VLK4AudioBufferConfiguration record;
        record.SetDefaultFormat(static_cast<VLK4AudioFormat>(c.audio),
                                static_cast<VLK4SampleFormat>(c.sample));
        const VLK4VideoRate rate = static_cast<VLK4VideoRate>(c.rate);
        // An arbitrary preset that must survive all the calls, which shows that a refused call
        // leaves its output alone.
        unsigned value = 12345;
        EXPECT_EQ(record.GetNumCadenceFrames(rate, value), -2);
        EXPECT_EQ(record.GetSamplesPerCadenceFrame(rate, 0, value), -2);
        EXPECT_EQ(record.GetBytesPerCadenceFrame(rate, 0, value), -2);
        EXPECT_EQ(record.GetMaxSamplesPerCadenceFrame(rate, value), -2);
        EXPECT_EQ(record.GetMaxBytesPerCadenceFrame(rate, value), -2);
        EXPECT_EQ(value, 12345u);
        EXPECT_EQ(record.GetCadenceTable(rate), nullptr);
    }
}

TEST(VLK4AudioBufferConfigurationTest, SampleSizesOfTheFormats)
{
    struct Row
    {
        uint32_t audio, sample;
        // The columns depend on each other: buffer is single x channels, groupBytes is single x
        // perGroup, and frame is groupBytes x channels. For 16 channels in groups of four 3-byte
        // samples that gives 48, 12 and 192.
        unsigned single, buffer, perGroup, groupBytes, channels, frame;
    };
    // The last two rows have an unknown audio or sample format. Unlike the cadence calls, these
    // getters still succeed and report zero for whatever depends on the unknown part.
    const Row rows[] = {
        {4, 1, 4, 64, 1, 4, 16, 64}, {4, 2, 3, 48, 4, 12, 16, 192}, {1, 1, 4, 8, 1, 4, 2, 8},
        {7, 2, 3, 24, 4, 12, 8, 96}, {0, 1, 4, 0, 1, 4, 0, 0},      {4, 0, 0, 0, 0, 0, 16, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("audio " + std::to_string(row.audio) + " sample " + std::to_string(row.sample));
        VLK4AudioBufferConfiguration record(static_cast<VLK4AudioFormat>(row.audio),
                                            static_cast<VLK4SampleFormat>(row.sample));
        unsigned value = 0;
        EXPECT_EQ(record.GetBytesPerSingleSample(value), 2);
        EXPECT_EQ(value, row.single);
        EXPECT_EQ(record.GetBytesPerBufferSample(value), 2);
        EXPECT_EQ(value, row.buffer);
        EXPECT_EQ(record.GetSamplesPerInterleavedChannel(value), 2);
        EXPECT_EQ(value, row.perGroup);
        EXPECT_EQ(record.GetBytesPerInterleavedChannel(value), 2);
        EXPECT_EQ(value, row.groupBytes);
        EXPECT_EQ(record.GetNumberOfInterleavedChannels(value), 2);
        EXPECT_EQ(value, row.channels);
        EXPECT_EQ(record.GetBytesPerInterleavedChannels(value), 2);
        EXPECT_EQ(value, row.frame);
    }
}

TEST(VLK4AudioBufferConfigurationTest, SettersRefuseUnknownValuesAndWordsRoundTrip)
{
    VLK4AudioBufferConfiguration record(VLK4_AudioFormat_16Channel_96kHz, VLK4_SampleFormat_4Sample_24Bit);
    EXPECT_EQ(record.GetStateSize(), 8);
    EXPECT_EQ(record.SetAudioFormat(static_cast<VLK4AudioFormat>(9)), -2);
    EXPECT_EQ(record.SetSampleFormat(static_cast<VLK4SampleFormat>(3)), -2);
    // The first two words are still the constructor's formats, so the refused setters above
    // changed nothing.
    const std::vector<uint32_t> words = {8, 2, 0, 0, 0, 0, 0, 0};
    for (unsigned i = 0; i < 8; ++i)
    {
        EXPECT_EQ(record.SaveState(i), words[i]) << "word " << i;
    }
    // Unknown is zero and is accepted, so a format can be cleared even though out-of-range values
    // are refused.
    EXPECT_EQ(record.SetAudioFormat(VLK4_AudioFormat_Unknown), 2);
    EXPECT_EQ(record.SetSampleFormat(VLK4_SampleFormat_Unknown), 2);
    EXPECT_EQ(record.SaveState(0), 0u);
    EXPECT_EQ(record.SaveState(1), 0u);

    VLK4AudioBufferConfiguration restored;
    for (unsigned i = 0; i < 8; ++i)
    {
        restored.RestoreState(i, words[i]);
    }
    // Word 2 is within the state but unused and word 8 is past its end; both writes are dropped,
    // and both words read back as zero.
    restored.RestoreState(2, 5);
    restored.RestoreState(8, 5);
    for (unsigned i = 0; i < 9; ++i)
    {
        EXPECT_EQ(restored.SaveState(i), i < 8 ? words[i] : 0u) << "word " << i;
    }
}
