#include "platform/sim/SimCameraPicture.h"

#include "platform/sim/SimCardMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr uint64_t kBuffer = 0x01000000;

// The camera's packing: eight samples in twelve bytes, read as three little-endian 32-bit words w0, w1,
// w2 making one 96-bit number with sample i in bits 12i to 12i + 11.
uint16_t Unpacked(const std::vector<uint8_t>& row, unsigned x)
{
    const uint8_t* bytes = &row[x / 8 * 12];
    uint32_t w[3];
    for (unsigned k = 0; k < 3; k++)
    {
        w[k] = bytes[4 * k] | bytes[4 * k + 1] << 8 | bytes[4 * k + 2] << 16 |
               static_cast<uint32_t>(bytes[4 * k + 3]) << 24;
    }
    const uint64_t low = w[0] | static_cast<uint64_t>(w[1]) << 32;
    const unsigned bit = 12 * (x % 8);
    if (bit + 12 <= 64)
    {
        return static_cast<uint16_t>((low >> bit) & 0xFFF);
    }
    if (bit >= 64)
    {
        return static_cast<uint16_t>((w[2] >> (bit - 64)) & 0xFFF);
    }
    // Sample 5 straddles w1 and w2.
    return static_cast<uint16_t>(((low >> bit) | static_cast<uint64_t>(w[2]) << (64 - bit)) & 0xFFF);
}

// Rows that differ from the reference picture of that frame.
unsigned BadRows(SimCardMemory& memory, uint32_t frameNumber)
{
    unsigned bad = 0;
    std::vector<uint8_t> row(SimCameraPicture::cRowBytes);
    for (unsigned y = 0; y < SimCameraPicture::cHeight; y++)
    {
        memory.Read(kBuffer + static_cast<uint64_t>(y) * SimCameraPicture::cRowBytes, row.data(), row.size());
        for (unsigned x = 0; x < SimCameraPicture::cWidth; x++)
        {
            if (Unpacked(row, x) != SimCameraPicture::Sample(frameNumber, x, y))
            {
                bad++;
                break;
            }
        }
    }
    return bad;
}

TEST(SimCameraPictureTest, TheLayoutIsThePackedBayerFrame)
{
    EXPECT_EQ(6144u, SimCameraPicture::cRowBytes);
    EXPECT_EQ(13271040u, SimCameraPicture::cFrameBytes);
}

TEST(SimCameraPictureTest, ThePackingIsTheCamerasLittleEndianBitStream)
{
    // The first group of the ramp rows: samples 0 to 7 of row 2000 hold their column (the bar is elsewhere).
    SimCardMemory memory;
    const SimCameraPicture picture;
    ASSERT_TRUE(picture.Render(memory, kBuffer, 100, 0));
    uint8_t group[12] = {};
    memory.Read(kBuffer + 2000 * SimCameraPicture::cRowBytes, group, sizeof(group));
    const uint8_t expected[12] = {0x00, 0x10, 0x00, 0x02, 0x30, 0x00, 0x04, 0x50, 0x00, 0x06, 0x70, 0x00};
    for (unsigned i = 0; i < 12; i++)
    {
        EXPECT_EQ(expected[i], group[i]) << i;
    }
}

TEST(SimCameraPictureTest, ThePictureIsBarsOverARampWithAMovingBar)
{
    // Colour bars: the first (white) lights every site, the fourth (green) only the green sites of the
    // green-blue / red-green pattern, the last (black) none.
    EXPECT_EQ(3072, SimCameraPicture::Sample(1, 200, 0));
    EXPECT_EQ(3072, SimCameraPicture::Sample(1, 201, 0));
    EXPECT_EQ(3072, SimCameraPicture::Sample(1, 200, 1));
    EXPECT_EQ(3072, SimCameraPicture::Sample(1, 1536 + 0, 0)); // green
    EXPECT_EQ(256, SimCameraPicture::Sample(1, 1536 + 1, 0));  // blue
    EXPECT_EQ(256, SimCameraPicture::Sample(1, 1536 + 0, 1));  // red
    EXPECT_EQ(3072, SimCameraPicture::Sample(1, 1536 + 1, 1)); // green
    EXPECT_EQ(256, SimCameraPicture::Sample(1, 4000, 0));
    // The ramp below.
    EXPECT_EQ(1234, SimCameraPicture::Sample(1, 1234, 2000));
    // The bar moves 16 columns a frame and wraps round.
    EXPECT_EQ(16u, SimCameraPicture::BarColumn(1));
    EXPECT_EQ(32u, SimCameraPicture::BarColumn(2));
    EXPECT_EQ(0u, SimCameraPicture::BarColumn(256));
    EXPECT_EQ(3800, SimCameraPicture::Sample(2, 32, 2000));
    EXPECT_EQ(3800, SimCameraPicture::Sample(2, 95, 5));
    EXPECT_EQ(96, SimCameraPicture::Sample(2, 96, 2000));
    EXPECT_NE(SimCameraPicture::Sample(2, 40, 7), SimCameraPicture::Sample(3, 20, 7));
    EXPECT_EQ(0, SimCameraPicture::Sample(1, 4096, 0));
    EXPECT_EQ(0, SimCameraPicture::Sample(1, 0, 2160));
}

TEST(SimCameraPictureTest, ABufferHoldsExactlyTheFrameRenderedLast)
{
    SimCardMemory memory;
    const SimCameraPicture picture;
    ASSERT_TRUE(picture.Render(memory, kBuffer, 1, 0));
    EXPECT_EQ(0u, BadRows(memory, 1));
    // Reused for a later frame, only the two bars are rewritten, yet the whole buffer is that frame.
    ASSERT_TRUE(picture.Render(memory, kBuffer, 5, 1));
    EXPECT_EQ(0u, BadRows(memory, 5));
    // A bar cut off at the right edge, then the frame whose bar starts again on the left: any trace of the
    // cut bar (or of a write past its row) would show in the second.
    ASSERT_TRUE(picture.Render(memory, kBuffer, 255, 5));
    ASSERT_TRUE(picture.Render(memory, kBuffer, 256, 255));
    EXPECT_EQ(0u, BadRows(memory, 256));
    EXPECT_EQ(SimCameraPicture::cFrameBytes, SimCameraPicture::cRowBytes * SimCameraPicture::cHeight);
}

} // namespace
