#include "vlk4/utility/DavuMetaData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// The block exactly as long as the camera sends it, on the heap, so that a read past its end is caught.
std::unique_ptr<unsigned char[]> Block(uint32_t timeCode, uint32_t dropFrame, size_t size = 8)
{
    auto bytes = std::make_unique<unsigned char[]>(size);
    const uint32_t words[2] = {timeCode, dropFrame};
    std::memcpy(bytes.get(), words, std::min(size, sizeof(words)));
    return bytes;
}

struct TimeCodeCase
{
    uint32_t timeCode;
    uint32_t dropFrame;
    const char* text;
};

const TimeCodeCase kCases[] = {
    {0x01020304, 0, "01:02:03:04"},
    {0x01020304, 1, "01:02:03;04"},
    {0x173B3B1D, 0, "23:59:59:29"},
    {0x00000000, 0, "00:00:00:00"},
    {0x0A0B0C0D, 0xFFFFFFFF, "10:11:12;13"},
    // Bytes out of range are printed as they are, as unsigned numbers.
    {0xFFFFFFFF, 0, "255:255:255:255"},
};

} // namespace

TEST(DavuMetaDataTest, FormatsTheTimeCodeBlock)
{
    DavuMetaData reader;
    for (const TimeCodeCase& c : kCases)
    {
        auto block = Block(c.timeCode, c.dropFrame);
        reader.initMetaData(block.get(), 8);
        EXPECT_EQ(reader.ProcessBuffer(), 0);
        EXPECT_STREQ(reader.GetTimeCodeASCII(), c.text) << std::hex << c.timeCode;
    }
}

TEST(DavuMetaDataTest, ReadsOnlyTheEightBytesOfALongerBuffer)
{
    auto block = Block(0x01020304, 0, 64);
    std::memset(block.get() + 8, 0xFF, 56);
    DavuMetaData reader;
    reader.initMetaData(block.get(), 64);
    EXPECT_EQ(reader.ProcessBuffer(), 0);
    EXPECT_STREQ(reader.GetTimeCodeASCII(), "01:02:03:04");
}

TEST(DavuMetaDataTest, AShortOrMissingBlockFailsInsteadOfBeingRead)
{
    DavuMetaData reader;
    for (size_t size = 0; size < 8; ++size)
    {
        auto good = Block(0x01020304, 0);
        reader.initMetaData(good.get(), 8);
        ASSERT_STREQ(reader.GetTimeCodeASCII(), "01:02:03:04");

        // Exactly size bytes on the heap: any read of the missing bytes would be caught.
        auto shortBlock = Block(0x05060708, 1, size == 0 ? 1 : size);
        reader.initMetaData(shortBlock.get(), size);
        EXPECT_EQ(reader.ProcessBuffer(), DavuMetaData::kErrorShortBlock) << size;
        EXPECT_STREQ(reader.GetTimeCodeASCII(), "00:00:00:00") << size;
    }
    reader.initMetaData(nullptr, 8);
    EXPECT_NE(reader.ProcessBuffer(), 0);
    EXPECT_STREQ(reader.GetTimeCodeASCII(), "00:00:00:00");

    // A whole block afterwards reads normally again.
    auto good = Block(0x01020304, 1);
    reader.initMetaData(good.get(), 8);
    EXPECT_EQ(reader.ProcessBuffer(), 0);
    EXPECT_STREQ(reader.GetTimeCodeASCII(), "01:02:03;04");
}

TEST(DavuMetaDataTest, StartsAtZero)
{
    DavuMetaData reader;
    EXPECT_STREQ(reader.GetTimeCodeASCII(), "00:00:00:00");
    EXPECT_EQ(reader.ProcessBuffer(), 0);
}
