/*
 * Checks that three buffer settings fill the first three of eight state words and survive a
 * word-by-word copy into a second record, with the remaining words staying zero.
 */
#include "vlk4/common/VLK4HistogramBufferConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(VLK4HistogramBufferConfigurationTest, ThreeWordsOfEightRoundTrip)
{
    VLK4HistogramBufferConfiguration record;
    EXPECT_EQ(record.GetStateSize(), 8);
    for (unsigned i = 0; i < 8; ++i)
    {
        EXPECT_EQ(record.SaveState(i), 0u);
    }
    ASSERT_EQ(record.SetBufferBaseAddress(0xABC000), 2);
    ASSERT_EQ(record.SetBufferSize(4096), 2);
    ASSERT_EQ(record.SetBufferNumber(2), 2);
    const std::vector<uint32_t> words = {0xABC000, 4096, 2, 0, 0, 0, 0, 0};

    VLK4HistogramBufferConfiguration restored;
    for (unsigned i = 0; i < 8; ++i)
    {
        EXPECT_EQ(record.SaveState(i), words[i]) << "word " << i;
        restored.RestoreState(i, record.SaveState(i));
    }
    // Word 3 is inside the state but carries no setting, and word 8 is past its end. Both writes
    // must be dropped, which the last loop confirms by reading zero at index 3 and at index 8.
    restored.RestoreState(3, 7);
    restored.RestoreState(8, 7);
    uint32_t value = 0;
    ASSERT_EQ(restored.GetBufferBaseAddress(value), 2);
    EXPECT_EQ(value, 0xABC000u);
    ASSERT_EQ(restored.GetBufferSize(value), 2);
    EXPECT_EQ(value, 4096u);
    ASSERT_EQ(restored.GetBufferNumber(value), 2);
    EXPECT_EQ(value, 2u);
    for (unsigned i = 0; i < 9; ++i)
    {
        EXPECT_EQ(restored.SaveState(i), i < 8 ? words[i] : 0u) << "word " << i;
    }
}
