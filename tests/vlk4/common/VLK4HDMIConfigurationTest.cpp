/*
 * Checks that an HDMI configuration saves as state words and comes back from them unchanged: one
 * record is filled through its setters and copied word by word into a second, with equality
 * marking when the copy is complete.
 */
#include "vlk4/common/VLK4HDMIConfiguration.h"

#include <gtest/gtest.h>

namespace
{

TEST(VLK4HDMIConfigurationTest, FieldsSaveAsTheirWordsAndRestoreOneByOne)
{
    VLK4HDMIConfiguration configuration;
    ASSERT_EQ(8, configuration.GetStateSize());
    for (unsigned i = 0; i < 8; i++)
    {
        EXPECT_EQ(0u, configuration.SaveState(i)) << i;
    }
    EXPECT_EQ(2, configuration.SetVideoFormat(VLK4_VideoFormat_1920x1080p_2500));
    EXPECT_EQ(2, configuration.SetVideoColorSpace(VLK4_VideoColorSpace_RGB));
    EXPECT_EQ(2, configuration.SetVideoSampling(VLK4_VideoSampling_444));
    EXPECT_EQ(2, configuration.SetVideoBitDepth(VLK4_VideoBitDepth_12Bit));
    EXPECT_EQ(2, configuration.SetDVIMode(true));
    const uint32_t expected[8] = {28, 3, 3, 3, 1, 0, 0, 0};
    VLK4HDMIConfiguration restored;
    for (unsigned i = 0; i < 8; i++)
    {
        EXPECT_EQ(expected[i], configuration.SaveState(i)) << i;
        // The comparison runs before word i is restored. Words 0 to 4 are all nonzero here while a
        // fresh record saves zeros, so the two records must differ until word 4 has been copied.
        if (i < 5)
        {
            EXPECT_NE(configuration, restored) << i;
        }
        restored.RestoreState(i, configuration.SaveState(i));
    }
    EXPECT_EQ(configuration, restored);
    // Index 8 is one past the state, so this write must be dropped.
    restored.RestoreState(8, 7);
    EXPECT_EQ(configuration, restored);

    restored.RestoreState(4, 0);
    bool dvi = true;
    EXPECT_EQ(2, restored.GetDVIMode(dvi));
    EXPECT_FALSE(dvi);
    EXPECT_TRUE(restored != configuration);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    EXPECT_EQ(2, restored.GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
}

} // namespace
