/*
 * Pins down how the buffer record fills in field offsets and sizes that were not set, and how it
 * saves and restores its state words. The getters derive a value from the buffer size, while the
 * saved words keep the raw marker 0xFFFFFFFF, so a restored record still derives its unset fields.
 * The return value 2 stands for success throughout.
 */
#include "vlk4/common/VLK4AncBufferConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// Goes by the record's own state size, so a change in the word count shows up in the comparisons.
std::vector<uint32_t> Save(const VLK4StateRegisterObject& record)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < record.GetStateSize(); ++i)
    {
        words.push_back(record.SaveState(static_cast<unsigned>(i)));
    }
    return words;
}

struct Fields
{
    uint32_t field1Offset, field1Size, field2Offset, field2Size;
};

// Uses EXPECT because ASSERT cannot return from a function with a result; a failed getter leaves
// the zero set here.
Fields Read(const VLK4AncBufferConfiguration& record)
{
    Fields fields{};
    EXPECT_EQ(record.GetField1Offset(fields.field1Offset), 2);
    EXPECT_EQ(record.GetField1Size(fields.field1Size), 2);
    EXPECT_EQ(record.GetField2Offset(fields.field2Offset), 2);
    EXPECT_EQ(record.GetField2Size(fields.field2Size), 2);
    return fields;
}

} // namespace

TEST(VLK4AncBufferConfigurationTest, UnsetFieldsSplitTheBufferInHalves)
{
    VLK4AncBufferConfiguration record;
    ASSERT_EQ(record.SetBufferSize(0x4000), 2);
    Fields fields = Read(record);
    EXPECT_EQ(fields.field1Offset, 0u);
    EXPECT_EQ(fields.field1Size, 0x2000u);
    EXPECT_EQ(fields.field2Offset, 0x2000u);
    EXPECT_EQ(fields.field2Size, 0x2000u);

    // Each unset value falls back by itself: moving the second offset leaves its size at half the
    // buffer, 0x2000.
    ASSERT_EQ(record.SetField2Offset(0x3000), 2);
    fields = Read(record);
    EXPECT_EQ(fields.field1Offset, 0u);
    EXPECT_EQ(fields.field1Size, 0x2000u);
    EXPECT_EQ(fields.field2Offset, 0x3000u);
    EXPECT_EQ(fields.field2Size, 0x2000u);

    // An odd size halves downward.
    ASSERT_EQ(record.SetBufferSize(0x4001), 2);
    EXPECT_EQ(Read(record).field1Size, 0x2000u);
}

TEST(VLK4AncBufferConfigurationTest, TheUnsetMarkerSavesAndRestoresAsItStands)
{
    VLK4AncBufferConfiguration record;
    EXPECT_EQ(record.GetStateSize(), 16);
    const std::vector<uint32_t> defaults = {0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0,
                                            0, 0, 0, 0,          0,          0,          0,          0};
    EXPECT_EQ(Save(record), defaults);

    record.SetBufferBaseAddress(0x100000);
    record.SetBufferSize(0x8000);
    record.SetBufferNumber(3);
    record.SetField1Offset(0x10);
    record.SetField1Size(0x20);
    const std::vector<uint32_t> words = {0x100000, 0x8000, 3, 0x10, 0x20, 0xFFFFFFFF, 0xFFFFFFFF, 0,
                                         0,        0,      0, 0,    0,    0,          0,          0};
    EXPECT_EQ(Save(record), words);

    VLK4AncBufferConfiguration restored;
    for (unsigned i = 0; i < words.size(); ++i)
    {
        restored.RestoreState(i, words[i]);
    }
    EXPECT_EQ(Save(restored), words);
    // The first field comes back as set, while the second is derived from the restored size: half
    // of 0x8000 is 0x4000.
    const Fields fields = Read(restored);
    EXPECT_EQ(fields.field1Offset, 0x10u);
    EXPECT_EQ(fields.field1Size, 0x20u);
    EXPECT_EQ(fields.field2Offset, 0x4000u);
    EXPECT_EQ(fields.field2Size, 0x4000u);

    // Indexes 7 and 15 lie inside the 16 words but hold nothing, the other two lie past the end,
    // and writes to all four are ignored.
    for (unsigned index : {7u, 15u, 16u, 0xFFFFFFFFu})
    {
        restored.RestoreState(index, 0x55);
    }
    EXPECT_EQ(Save(restored), words);
}
