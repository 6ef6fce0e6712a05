/*
 * Checks how an audio format translates into a rate, a channel count and samples per second, and
 * how the record keeps that format in its state words. Unknown formats translate to zeros while
 * the calls still succeed, so callers must look at the values and not just the status.
 */
#include "vlk4/common/VLK4AudioConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(VLK4AudioConfigurationTest, RateAndChannelsOfEveryFormat)
{
    struct Row
    {
        uint32_t format;
        uint32_t rate;
        unsigned channels;
        uint32_t samplesPerSecond;
    };
    const Row rows[] = {
        {0, 0, 0, 0},     {1, 1, 2, 48000}, {2, 1, 4, 48000}, {3, 1, 8, 48000},  {4, 1, 16, 48000},
        {5, 2, 2, 96000}, {6, 2, 4, 96000}, {7, 2, 8, 96000}, {8, 2, 16, 96000}, {9, 0, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.format);
        VLK4AudioConfiguration record(static_cast<VLK4AudioFormat>(row.format));
        // The 99 presets match no expected result, so formats 0 and 9 pass only if the getters
        // really write zero.
        VLK4AudioRate rate = static_cast<VLK4AudioRate>(99);
        unsigned channels = 99;
        EXPECT_EQ(record.GetAudioRate(rate), 2);
        EXPECT_EQ(rate, row.rate);
        EXPECT_EQ(record.GetNumberOfAudioChannels(channels), 2);
        EXPECT_EQ(channels, row.channels);
        EXPECT_EQ(record.GetAudioSamplesPerSecond(), row.samplesPerSecond);
    }
}

TEST(VLK4AudioConfigurationTest, OneWordOfEightCarriesTheFormatUnchecked)
{
    VLK4AudioConfiguration record;
    EXPECT_EQ(record.GetStateSize(), 8);
    // Format 40 is stored as given, whereas the audio buffer record refuses an out-of-range
    // format.
    EXPECT_EQ(record.SetAudioFormat(static_cast<VLK4AudioFormat>(40)), 2);
    EXPECT_EQ(record.SaveState(0), 40u);
    EXPECT_EQ(record.SetDefaultFormat(VLK4_AudioFormat_8Channel_96kHz), 2);
    for (unsigned i = 0; i < 9; ++i)
    {
        EXPECT_EQ(record.SaveState(i), i == 0 ? 7u : 0u) << "word " << i;
    }

    VLK4AudioConfiguration restored;
    EXPECT_NE(restored, record);
    for (unsigned i = 0; i < 8; ++i)
    {
        restored.RestoreState(i, record.SaveState(i));
    }
    EXPECT_EQ(restored, record);
    // Only word 0 counts: writes to word 1 and to word 8, past the end, must leave the records
    // equal.
    restored.RestoreState(1, 3);
    restored.RestoreState(8, 3);
    EXPECT_EQ(restored, record);
    VLK4AudioFormat format = VLK4_AudioFormat_Unknown;
    ASSERT_EQ(restored.GetAudioFormat(format), 2);
    EXPECT_EQ(format, VLK4_AudioFormat_8Channel_96kHz);
}
