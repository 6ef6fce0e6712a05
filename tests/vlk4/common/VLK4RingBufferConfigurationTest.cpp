#include "vlk4/common/VLK4RingBufferConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

std::vector<uint32_t> Save(const VLK4StateRegisterObject& record)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < record.GetStateSize(); ++i)
    {
        words.push_back(record.SaveState(static_cast<unsigned>(i)));
    }
    return words;
}

unsigned AlignSize(const VLK4RingBufferConfiguration& ring)
{
    unsigned size = 0;
    EXPECT_EQ(ring.GetRingAlignSize(size), 2);
    return size;
}

} // namespace

TEST(VLK4RingBufferConfigurationTest, AlignmentKeepsWholeBurstsAndWholeSampleFrames)
{
    // 16 channels of 4 bytes: 64-byte sample frames, and 1024-byte bursts hold 16 of them.
    VLK4RingBufferConfiguration ring(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit);
    ASSERT_EQ(ring.SetRingBufferSize(1000000), 2);
    EXPECT_EQ(AlignSize(ring), 999424u);
    unsigned value = 0;
    ASSERT_EQ(ring.GetSampleResolution(value), 2);
    EXPECT_EQ(value, 16u);
    ASSERT_EQ(ring.GetAudioBurstSize(value), 2);
    EXPECT_EQ(value, 1024u);
    EXPECT_EQ(ring.BurstAlign(5000), 4096u);

    // Groups of four 3-byte samples: 192-byte frames, so the unit is 3072 bytes, 64 samples of a channel.
    ASSERT_EQ(ring.SetSampleFormat(VLK4_SampleFormat_4Sample_24Bit), 2);
    EXPECT_EQ(AlignSize(ring), 325u * 3072);
    ASSERT_EQ(ring.GetSampleResolution(value), 2);
    EXPECT_EQ(value, 64u);
    EXPECT_EQ(ring.BurstAlign(5000), 3072u);
    EXPECT_EQ(ring.SampleAlign(1000), 960);

    // Eight channels at 96 kHz in 4-byte samples: 32-byte frames fit the burst.
    ASSERT_EQ(ring.SetDefaultFormat(VLK4_AudioFormat_8Channel_96kHz, VLK4_SampleFormat_1Sample_32Bit), 2);
    EXPECT_EQ(AlignSize(ring), 999424u);
    ASSERT_EQ(ring.GetSampleResolution(value), 2);
    EXPECT_EQ(value, 32u);
}

TEST(VLK4RingBufferConfigurationTest, LeastCommonMultiple)
{
    const VLK4RingBufferConfiguration ring;
    EXPECT_EQ(ring.LCM(1024, 64), 1024u);
    EXPECT_EQ(ring.LCM(1024, 192), 3072u);
    EXPECT_EQ(ring.LCM(192, 1024), 3072u);
    EXPECT_EQ(ring.LCM(6, 4), 12u);
    EXPECT_EQ(ring.LCM(0, 64), 0u);
    EXPECT_EQ(ring.LCM(1024, 0), 0u);
    // The multiple fits even where the plain product would not.
    EXPECT_EQ(ring.LCM(65536, 65536), 65536u);
    EXPECT_EQ(ring.LCM(0x80000000u, 2), 0x80000000u);
    // One that does not fit is none.
    EXPECT_EQ(ring.LCM(65536, 65537), 0u);
}

TEST(VLK4RingBufferConfigurationTest, DelaysMoveTheAlignedStartPoints)
{
    VLK4RingBufferConfiguration ring(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit);
    ASSERT_EQ(ring.SetRingBufferSize(1000000), 2);
    unsigned offset = 0;

    // 100 samples of 64-byte frames are 6400 bytes: the capture point moves forward to the unit below.
    ASSERT_EQ(ring.SetCaptureDelay(100), 2);
    ASSERT_EQ(ring.GetCaptureAlignOffset(offset), 2);
    EXPECT_EQ(offset, 6144u);
    // Backward wraps from the ring's end: 999424 - 6400 = 993024, down to 969 units.
    ASSERT_EQ(ring.SetCaptureDelay(-100), 2);
    ASSERT_EQ(ring.GetCaptureAlignOffset(offset), 2);
    EXPECT_EQ(offset, 969u * 1024);

    // Half the aligned ring (499712 bytes, 7808 samples) is the most a delay may move.
    ASSERT_EQ(ring.SetCaptureDelay(7808), 2);
    ASSERT_EQ(ring.GetCaptureAlignOffset(offset), 2);
    EXPECT_EQ(offset, 499712u);
    ASSERT_EQ(ring.SetCaptureDelay(7809), 2);
    offset = 1;
    EXPECT_EQ(ring.GetCaptureAlignOffset(offset), -4);
    ASSERT_EQ(ring.SetCaptureDelay(-7809), 2);
    EXPECT_EQ(ring.GetCaptureAlignOffset(offset), -4);
    EXPECT_EQ(offset, 1u);

    // A playback delay moves the stream's point back.
    ASSERT_EQ(ring.SetStreamDelay(VLK4_AudioStream_SDIOut1, 100), 2);
    ASSERT_EQ(ring.GetStreamAlignOffset(VLK4_AudioStream_SDIOut1, offset), 2);
    EXPECT_EQ(offset, 969u * 1024);
    ASSERT_EQ(ring.SetStreamDelay(VLK4_AudioStream_CameraSDIOut2, -100), 2);
    ASSERT_EQ(ring.GetStreamAlignOffset(VLK4_AudioStream_CameraSDIOut2, offset), 2);
    EXPECT_EQ(offset, 6144u);
    ASSERT_EQ(ring.GetStreamAlignOffset(VLK4_AudioStream_AESOut, offset), 2);
    EXPECT_EQ(offset, 0u);
    ASSERT_EQ(ring.SetStreamDelay(VLK4_AudioStream_HDMIOut, 8000), 2);
    EXPECT_EQ(ring.GetStreamAlignOffset(VLK4_AudioStream_HDMIOut, offset), -4);

    int delay = 0;
    EXPECT_EQ(ring.SetStreamDelay(VLK4_AudioStream_Unused, 5), -4);
    EXPECT_EQ(ring.SetStreamDelay(static_cast<VLK4AudioStream>(11), 5), -4);
    EXPECT_EQ(ring.GetStreamDelay(VLK4_AudioStream_Unused, delay), -4);
    EXPECT_EQ(ring.GetStreamDelay(static_cast<VLK4AudioStream>(11), delay), -4);
    EXPECT_EQ(ring.GetStreamAlignOffset(static_cast<VLK4AudioStream>(11), offset), -4);
    ASSERT_EQ(ring.GetStreamDelay(VLK4_AudioStream_CameraSDIOut2, delay), 2);
    EXPECT_EQ(delay, -100);
}

TEST(VLK4RingBufferConfigurationTest, AFreshRingHasNoAlignmentYet)
{
    VLK4RingBufferConfiguration ring(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit);
    EXPECT_EQ(AlignSize(ring), 0u);
    unsigned offset = 7;
    EXPECT_EQ(ring.GetCaptureAlignOffset(offset), -2);
    EXPECT_EQ(ring.GetStreamAlignOffset(VLK4_AudioStream_AESOut, offset), -2);
    EXPECT_EQ(ring.GetSampleResolution(offset), -2);
    EXPECT_EQ(offset, 7u);
    EXPECT_EQ(ring.BurstAlign(5000), 5000u);

    // Without a sample size the ring aligns to single bytes and has no resolution.
    VLK4RingBufferConfiguration bare;
    ASSERT_EQ(bare.SetRingBufferSize(1001), 2);
    EXPECT_EQ(AlignSize(bare), 1001u);
    EXPECT_EQ(bare.GetSampleResolution(offset), -2);
    EXPECT_EQ(bare.SampleAlign(1001), 0);
}

TEST(VLK4RingBufferConfigurationTest, SampleAlignTruncatesTowardZero)
{
    VLK4RingBufferConfiguration ring(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit);
    EXPECT_EQ(ring.SampleAlign(130), 128);
    EXPECT_EQ(ring.SampleAlign(-130), -128);
    EXPECT_EQ(ring.SampleAlign(0x100000040LL), 0x100000040LL);
}

TEST(VLK4RingBufferConfigurationTest, WordsRoundTripAndRestoringRecomputesTheDerivedWord)
{
    VLK4RingBufferConfiguration ring(VLK4_AudioFormat_8Channel_48kHz, VLK4_SampleFormat_4Sample_24Bit);
    EXPECT_EQ(ring.GetStateSize(), 32);
    ASSERT_EQ(ring.SetRingBufferSize(0x60000), 2);
    ASSERT_EQ(ring.SetCaptureBufferAddress(0x1000), 2);
    ASSERT_EQ(ring.SetPlaybackBufferAddress(0x2000), 2);
    ASSERT_EQ(ring.SetCaptureDelay(-3), 2);
    for (uint32_t stream = 1; stream <= 10; ++stream)
    {
        ASSERT_EQ(ring.SetStreamDelay(static_cast<VLK4AudioStream>(stream), static_cast<int>(stream) * 10),
                  2);
    }
    std::vector<uint32_t> expected(32, 0);
    expected[0] = 3;
    expected[1] = 2;
    expected[8] = 0x60000;
    expected[9] = 0x1000;
    expected[10] = 0x2000;
    expected[11] = 0xFFFFFFFD;
    for (uint32_t stream = 1; stream <= 10; ++stream)
    {
        expected[16 + stream] = stream * 10;
    }
    expected[27] = 3;
    EXPECT_EQ(Save(ring), expected);

    VLK4RingBufferConfiguration restored;
    for (unsigned i = 0; i < expected.size(); ++i)
    {
        restored.RestoreState(i, expected[i]);
    }
    EXPECT_EQ(Save(restored), expected);
    EXPECT_EQ(AlignSize(restored), AlignSize(ring));
    unsigned a = 0;
    unsigned b = 0;
    ASSERT_EQ(restored.GetStreamAlignOffset(VLK4_AudioStream_SDIOut3, a), 2);
    ASSERT_EQ(ring.GetStreamAlignOffset(VLK4_AudioStream_SDIOut3, b), 2);
    EXPECT_EQ(a, b);

    // Word 27 is derived: a restored value gives way at once to the formats' bytes per sample.
    restored.RestoreState(27, 99);
    EXPECT_EQ(restored.SaveState(27), 3u);
    // Word 16 is kept but read by nothing.
    restored.RestoreState(16, 77);
    EXPECT_EQ(restored.SaveState(16), 77u);
}

TEST(VLK4RingBufferConfigurationTest, WordsWithoutAFieldChangeNothing)
{
    VLK4RingBufferConfiguration fresh(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit);
    fresh.SetCaptureBufferAddress(0x1000);
    const std::vector<uint32_t> before = Save(fresh);
    for (unsigned index : {2u, 7u, 12u, 15u, 28u, 31u, 32u, 1000u})
    {
        fresh.RestoreState(index, 0xFFFFFFFF);
    }
    EXPECT_EQ(Save(fresh), before);
    // Nothing was recomputed either: the ring still has no alignment.
    EXPECT_EQ(AlignSize(fresh), 0u);
    EXPECT_EQ(fresh.SaveState(27), 0u);
    EXPECT_EQ(fresh.SaveState(32), 0u);
}
