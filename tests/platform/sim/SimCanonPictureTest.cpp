#include "platform/sim/SimCanonPicture.h"

#include "platform/sim/SimCardMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr uint64_t kBuffer = 0x01000000;

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t word)
{
    const uint8_t* at = &bytes[word * 4];
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// Lines that break the word-aligned layout or differ from the reference picture: line k starts at word
// 1287k, its sample j lies in word 1287k + j / 3 at bits 2 + 10 (j mod 3), and every word's bits 0-1
// and the unused third field of a line's last word are 0.
unsigned BadLines(SimCardMemory& memory, uint32_t frameNumber)
{
    std::vector<uint8_t> frame(SimCanonPicture::cFrameBytes);
    memory.Read(kBuffer, frame.data(), frame.size());
    unsigned bad = 0;
    for (unsigned line = 0; line < SimCanonPicture::cHeight; line++)
    {
        bool good = true;
        for (unsigned w = 0; w < 1287 && good; w++)
        {
            const uint32_t word = WordAt(frame, 1287 * line + w);
            good = (word & 3) == 0;
            for (unsigned f = 0; f < 3 && good; f++)
            {
                const unsigned column = 3 * w + f;
                const uint32_t expected =
                    column < 3860 ? SimCanonPicture::Sample(frameNumber, line, column) : 0;
                good = ((word >> (2 + 10 * f)) & 0x3FF) == expected;
            }
        }
        bad += good ? 0 : 1;
    }
    return bad;
}

TEST(SimCanonPictureTest, TheLayoutIsTheWordAlignedCanonFrame)
{
    EXPECT_EQ(1287u, SimCanonPicture::cLineWords);
    EXPECT_EQ(5148u, SimCanonPicture::cLineBytes);
    EXPECT_EQ(11212344u, SimCanonPicture::cFrameBytes);
    EXPECT_EQ(11209440u, SimCanonPicture::cPackedFrameBytes);
    // Three lines make a unit of 3861 words aligned, 3860 packed.
    EXPECT_EQ(15444u, 3 * SimCanonPicture::cLineBytes);
    EXPECT_EQ(15440u * 726, SimCanonPicture::cPackedFrameBytes);
}

TEST(SimCanonPictureTest, ThePictureAreaHoldsBarsOverARampWithAMovingBar)
{
    // The margin around the picture area.
    EXPECT_EQ(64, SimCanonPicture::Sample(1, 9, 500));
    EXPECT_EQ(64, SimCanonPicture::Sample(1, 100, 11));
    EXPECT_EQ(64, SimCanonPicture::Sample(1, 2170, 500));
    EXPECT_EQ(64, SimCanonPicture::Sample(1, 100, 3852));
    // White bar: every site; green bar (the fourth, columns 1452 to 1931): red-green lines light green
    // at odd columns, green-blue lines green at even columns.
    EXPECT_EQ(768, SimCanonPicture::Sample(1, 10, 12 + 200));
    EXPECT_EQ(768, SimCanonPicture::Sample(1, 11, 12 + 201));
    EXPECT_EQ(64, SimCanonPicture::Sample(1, 10, 1500));
    EXPECT_EQ(768, SimCanonPicture::Sample(1, 10, 1501));
    EXPECT_EQ(768, SimCanonPicture::Sample(1, 11, 1500));
    EXPECT_EQ(64, SimCanonPicture::Sample(1, 11, 1501));
    // The ramp from 0 on the left to 1023 on the right.
    EXPECT_EQ(0, SimCanonPicture::Sample(1, 2000, 12));
    EXPECT_EQ(1023, SimCanonPicture::Sample(1, 2000, 3851));
    // The bar: 48 columns, 48 columns a frame, inside the picture area only.
    EXPECT_EQ(12u + 48, SimCanonPicture::BarColumn(1));
    EXPECT_EQ(12u, SimCanonPicture::BarColumn(80));
    EXPECT_EQ(960, SimCanonPicture::Sample(1, 2000, 60));
    EXPECT_EQ(960, SimCanonPicture::Sample(1, 10, 107));
    EXPECT_EQ(64, SimCanonPicture::Sample(1, 9, 60));
    EXPECT_NE(960, SimCanonPicture::Sample(1, 2000, 108));
    EXPECT_EQ(0, SimCanonPicture::Sample(1, 2178, 0));
    EXPECT_EQ(0, SimCanonPicture::Sample(1, 0, 3860));
}

TEST(SimCanonPictureTest, ABufferHoldsExactlyTheFrameRenderedLast)
{
    SimCardMemory memory;
    const SimCanonPicture picture;
    ASSERT_TRUE(picture.Render(memory, kBuffer, 1, 0));
    EXPECT_EQ(0u, BadLines(memory, 1));
    ASSERT_TRUE(picture.Render(memory, kBuffer, 79, 1));
    EXPECT_EQ(0u, BadLines(memory, 79));
    ASSERT_TRUE(picture.Render(memory, kBuffer, 80, 79));
    EXPECT_EQ(0u, BadLines(memory, 80));
}

} // namespace
