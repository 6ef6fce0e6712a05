/*
 * Checks how a frame buffer record derives its size from the video and pixel formats and how it
 * turns into sixteen 32-bit words and back. Save flattens a record so that whole states can be
 * compared, which also catches a word that changes by mistake. Setters and getters return 2 on
 * success, and the getters hand their values back through references.
 */
#include "vlk4/common/VLK4FrameBufferConfiguration.h"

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

} // namespace

TEST(VLK4FrameBufferConfigurationTest, SizeIsThePictureSizeOfTheFormats)
{
    // 1080 lines of 40 groups of 128 bytes.
    VLK4FrameBufferConfiguration hd(VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_YCbCr10);
    uint32_t size = 0;
    ASSERT_EQ(hd.GetFrameBufferSize(size), 2);
    EXPECT_EQ(size, 5120u * 1080);
    unsigned picture = 0;
    ASSERT_EQ(hd.GetPictureSize(picture), 2);
    EXPECT_EQ(size, picture);

    // With either format unknown, or with PRORES, the call still succeeds and gives 0. size is set
    // to 1 before each call so that the zero has to be written.
    for (const auto& [video, pixel] : {std::pair{VLK4_VideoFormat_Unknown, VLK4_PixelFormat_YCbCr10},
                                       std::pair{VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_Unknown},
                                       std::pair{VLK4_VideoFormat_1920x1080i_2997, VLK4_PixelFormat_PRORES}})
    {
        VLK4FrameBufferConfiguration none(video, pixel);
        size = 1;
        ASSERT_EQ(none.GetFrameBufferSize(size), 2);
        EXPECT_EQ(size, 0u);
    }
}

TEST(VLK4FrameBufferConfigurationTest, WordsFollowTheVideoBufferWords)
{
    VLK4FrameBufferConfiguration record(VLK4_VideoFormat_720x486i_2997, VLK4_PixelFormat_YCbCr8);
    EXPECT_EQ(record.GetStateSize(), 16);
    ASSERT_EQ(record.SetVideoChannel(VLK4_VideoChannel_2), 2);
    ASSERT_EQ(record.SetFrameBufferBaseAddress(0x12345678), 2);
    ASSERT_EQ(record.SetFrameBufferNumber(9), 2);
    ASSERT_EQ(record.SetLevelBOutputEnable(true), 2);
    // Words 0 to 7 are the video buffer's. Then come the base address, the size of 1440 x 486
    // bytes, at two bytes for each of 720 pixels, the buffer number and level B; the last four
    // stay zero.
    const std::vector<uint32_t> expected = {4, 2, 1, 1, 2, 0, 0, 0, 0x12345678, 1440 * 486, 9, 1, 0, 0, 0, 0};
    EXPECT_EQ(Save(record), expected);

    VLK4FrameBufferConfiguration restored;
    for (unsigned i = 0; i < expected.size(); ++i)
    {
        restored.RestoreState(i, expected[i]);
    }
    EXPECT_EQ(Save(restored), expected);
    uint32_t value = 0;
    bool levelB = false;
    ASSERT_EQ(restored.GetFrameBufferBaseAddress(value), 2);
    EXPECT_EQ(value, 0x12345678u);
    ASSERT_EQ(restored.GetFrameBufferNumber(value), 2);
    EXPECT_EQ(value, 9u);
    ASSERT_EQ(restored.GetLevelBOutputEnable(levelB), 2);
    EXPECT_TRUE(levelB);
}

TEST(VLK4FrameBufferConfigurationTest, LevelBIsAnyNonZeroWordAndTheTailIsIgnored)
{
    VLK4FrameBufferConfiguration record;
    bool levelB = false;
    // The top bit alone counts as true, and saving gives 1 rather than the word restored.
    record.RestoreState(11, 0x80000000);
    ASSERT_EQ(record.GetLevelBOutputEnable(levelB), 2);
    EXPECT_TRUE(levelB);
    EXPECT_EQ(record.SaveState(11), 1u);
    record.RestoreState(11, 0);
    ASSERT_EQ(record.GetLevelBOutputEnable(levelB), 2);
    EXPECT_FALSE(levelB);

    const std::vector<uint32_t> before = Save(record);
    // 12 and 15 lie within the sixteen words, 16 and 1000 beyond them.
    for (unsigned index : {12u, 15u, 16u, 1000u})
    {
        record.RestoreState(index, 0xFFFFFFFF);
    }
    EXPECT_EQ(Save(record), before);
}

TEST(VLK4FrameBufferConfigurationTest, FrameNumberWordLiesTwoPastTheVideoBufferWords)
{
    VLK4FrameBufferConfiguration record;
    // Eight video buffer words, then the address at 8 and the size at 9, put the number at 10.
    EXPECT_EQ(record.GetFrameNumberRegOffset(), 10u);
    record.RestoreState(record.GetFrameNumberRegOffset(), 42);
    uint32_t number = 0;
    ASSERT_EQ(record.GetFrameBufferNumber(number), 2);
    EXPECT_EQ(number, 42u);
}
