/*
 * Checks that a ProRes codec record saves its format, quality and three frame buffer settings as
 * the first five state words, that those words rebuild it, and that later words are ignored.
 */
#include "vlk4/common/VLK4ProResCodecConfiguration.h"

#include <gtest/gtest.h>

namespace
{

TEST(VLK4ProResCodecConfigurationTest, FiveWordsRestoreTheRecordAndLaterWordsChangeNothing)
{
    VLK4ProResCodecConfiguration saved(VLK4_VideoFormat_1920x1080p_2500, VLK4_ProResQuality_HQ);
    ASSERT_EQ(8, saved.GetStateSize());
    // Starts at 1 so that the 0 checked below must have been written by the getter.
    uint32_t value = 1;
    EXPECT_EQ(2, saved.GetFrameBufferBaseAddress(value));
    EXPECT_EQ(0u, value);
    EXPECT_EQ(2, saved.SetFrameBufferBaseAddress(0x40000000));
    EXPECT_EQ(2, saved.SetFrameBufferSize(0x01000000));
    EXPECT_EQ(2, saved.SetFrameBufferNumber(3));
    const uint32_t expected[8] = {28, 2, 0x40000000, 0x01000000, 3, 0, 0, 0};
    for (unsigned i = 0; i < 8; i++)
    {
        EXPECT_EQ(expected[i], saved.SaveState(i)) << i;
    }

    VLK4ProResCodecConfiguration restored;
    for (unsigned i = 0; i < 5; i++)
    {
        restored.RestoreState(i, saved.SaveState(i));
    }
    // Indices 5 to 7 are spare words of the state, and 8 and 9 lie past its end. The nonzero
    // pattern would show up in the comparison below if a write to any of them were kept.
    for (unsigned i = 5; i < 10; i++)
    {
        restored.RestoreState(i, 0xDEADBEEF);
    }
    for (unsigned i = 0; i < 10; i++)
    {
        EXPECT_EQ(saved.SaveState(i), restored.SaveState(i)) << i;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4ProResQuality quality = VLK4_ProResQuality_Unknown;
    restored.GetVideoFormat(format);
    restored.GetCodecQuality(quality);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
    EXPECT_EQ(VLK4_ProResQuality_HQ, quality);
    EXPECT_EQ(2, restored.GetFrameBufferNumber(value));
    EXPECT_EQ(3u, value);

    // A record built without arguments saves as zeros, and saving works on a const record.
    const VLK4ProResCodecConfiguration empty;
    for (unsigned i = 0; i < 8; i++)
    {
        EXPECT_EQ(0u, empty.SaveState(i)) << i;
    }
}

} // namespace
