/*
 * Checks the audio format lookups twice: with one row for each of the eight known formats, then
 * with values outside that range, which have to give 0. The rate is a small code, 1 or 2, not a
 * frequency, so the first test also passes it on to the second lookup, which turns it into samples
 * per second.
 */
#include "vlk4/common/VLK4AudioFormatInfo.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(VLK4AudioFormatInfoTest, EveryFormatHasItsRateAndChannels)
{
    struct Row
    {
        VLK4AudioFormat format;
        uint32_t rate;
        uint32_t channels;
        uint32_t samplesPerSecond;
    };
    const Row rows[] = {
        {VLK4_AudioFormat_2Channel_48kHz, 1, 2, 48000}, {VLK4_AudioFormat_4Channel_48kHz, 1, 4, 48000},
        {VLK4_AudioFormat_8Channel_48kHz, 1, 8, 48000}, {VLK4_AudioFormat_16Channel_48kHz, 1, 16, 48000},
        {VLK4_AudioFormat_2Channel_96kHz, 2, 2, 96000}, {VLK4_AudioFormat_4Channel_96kHz, 2, 4, 96000},
        {VLK4_AudioFormat_8Channel_96kHz, 2, 8, 96000}, {VLK4_AudioFormat_16Channel_96kHz, 2, 16, 96000},
    };
    // The count includes the unknown value 0, hence the minus one. A format added without a row
    // here stops the test.
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), cVLK4AudioFormatCount - 1);
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i)
    {
        const Row& row = rows[i];
        // Rows have to stay in enum order, since the messages below print i + 1 as the format.
        ASSERT_EQ(static_cast<uint32_t>(row.format), i + 1);
        EXPECT_EQ(VLK4AudioFormatInfo::GetAudioRate(row.format), row.rate) << i + 1;
        EXPECT_EQ(VLK4AudioFormatInfo::GetNumberOfChannels(row.format), row.channels) << i + 1;
        EXPECT_EQ(VLK4AudioFormatInfo::GetSamplesPerSecond(VLK4AudioFormatInfo::GetAudioRate(row.format)),
                  row.samplesPerSecond)
            << i + 1;
    }
}

TEST(VLK4AudioFormatInfoTest, ValuesOutsideTheTablesGiveZero)
{
    // 0 and 9 lie just outside the known formats 1 to 8.
    for (uint32_t value : {0u, 9u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(VLK4AudioFormatInfo::GetAudioRate(static_cast<VLK4AudioFormat>(value)), 0u);
        EXPECT_EQ(VLK4AudioFormatInfo::GetNumberOfChannels(static_cast<VLK4AudioFormat>(value)), 0u);
    }
    EXPECT_EQ(VLK4AudioFormatInfo::GetSamplesPerSecond(VLK4_AudioRate_48kHz), 48000u);
    EXPECT_EQ(VLK4AudioFormatInfo::GetSamplesPerSecond(VLK4_AudioRate_96kHz), 96000u);
    EXPECT_EQ(VLK4AudioFormatInfo::GetSamplesPerSecond(VLK4_AudioRate_Unknown), 0u);
    EXPECT_EQ(VLK4AudioFormatInfo::GetSamplesPerSecond(static_cast<VLK4AudioRate>(3)), 0u);
}
