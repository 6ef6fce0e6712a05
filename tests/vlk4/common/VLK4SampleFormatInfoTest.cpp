/*
 * Checks that sample counts and byte counts convert both ways using a format's bytes per sample
 * alone, and that a value with no packing gives zero from all four functions.
 */
#include "vlk4/common/VLK4SampleFormatInfo.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(VLK4SampleFormatInfoTest, EveryFormatHasItsPacking)
{
    EXPECT_EQ(VLK4SampleFormatInfo::GetBytesPerSample(VLK4_SampleFormat_1Sample_32Bit), 4u);
    EXPECT_EQ(VLK4SampleFormatInfo::GetSamplesPerChannel(VLK4_SampleFormat_1Sample_32Bit), 1u);
    EXPECT_EQ(VLK4SampleFormatInfo::GetBytesPerSample(VLK4_SampleFormat_4Sample_24Bit), 3u);
    EXPECT_EQ(VLK4SampleFormatInfo::GetSamplesPerChannel(VLK4_SampleFormat_4Sample_24Bit), 4u);
}

TEST(VLK4SampleFormatInfoTest, SamplesAndBytes)
{
    EXPECT_EQ(VLK4SampleFormatInfo::ConvertSamplesToBytes(VLK4_SampleFormat_1Sample_32Bit, 3), 12u);
    // Four samples at three bytes each make 12; this format's four samples per channel do not
    // multiply in again.
    EXPECT_EQ(VLK4SampleFormatInfo::ConvertSamplesToBytes(VLK4_SampleFormat_4Sample_24Bit, 4), 12u);
    // Going back is an integer division that drops a partial sample: 10 / 3 gives 3 and 11 / 4
    // gives 2.
    EXPECT_EQ(VLK4SampleFormatInfo::ConvertBytesToSamples(VLK4_SampleFormat_4Sample_24Bit, 10), 3u);
    EXPECT_EQ(VLK4SampleFormatInfo::ConvertBytesToSamples(VLK4_SampleFormat_1Sample_32Bit, 11), 2u);
    // The product is 32-bit: it wraps rather than widening.
    EXPECT_EQ(VLK4SampleFormatInfo::ConvertSamplesToBytes(VLK4_SampleFormat_1Sample_32Bit, 0x40000001u), 4u);
}

TEST(VLK4SampleFormatInfoTest, OtherFormatsGiveZero)
{
    for (uint32_t value : {0u, 3u, 0xFFFFFFFFu})
    {
        const auto format = static_cast<VLK4SampleFormat>(value);
        EXPECT_EQ(VLK4SampleFormatInfo::GetBytesPerSample(format), 0u);
        EXPECT_EQ(VLK4SampleFormatInfo::GetSamplesPerChannel(format), 0u);
        EXPECT_EQ(VLK4SampleFormatInfo::ConvertSamplesToBytes(format, 3), 0u);
        // With zero bytes per sample a plain division would divide by zero here, so zero has to be
        // settled before dividing.
        EXPECT_EQ(VLK4SampleFormatInfo::ConvertBytesToSamples(format, 10), 0u);
    }
}
