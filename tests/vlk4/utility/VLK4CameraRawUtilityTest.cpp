/*
 * Checks the conversions of 12-bit packed Bayer rows and frames against bit-by-bit packers kept
 * simple enough to verify by eye. Source frames come from a formula of row and column, so the
 * expected sample at a position can be computed again without keeping a copy. Destinations start
 * out filled with a marker, which shows both samples that were not written and writes outside the
 * picture. Some of the functions report only by printing, so their standard output is captured and
 * compared.
 */
#include "vlk4/utility/VLK4CameraRawUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Packs samples eight to twelve bytes, sample i at bits 12i to 12i + 11 of a little-endian 96-bit number.
std::vector<uint8_t> PackLittleEndian(const std::vector<uint16_t>& samples)
{
    // Rounds up to whole bytes: one sample needs 2 bytes, eight need 12.
    std::vector<uint8_t> bytes((samples.size() * 12 + 7) / 8, 0);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        for (int bit = 0; bit < 12; ++bit)
        {
            if ((samples[i] >> bit) & 1)
            {
                // Sample 1 starts at bit 12, the upper half of byte 1, so 0x123 0x456 becomes 23
                // 61 45.
                const size_t at = i * 12 + bit;
                bytes[at / 8] = static_cast<uint8_t>(bytes[at / 8] | (1u << (at % 8)));
            }
        }
    }
    return bytes;
}

// Reads samples back from the most-significant-bit-first packing.
std::vector<uint16_t> ReadFillOrder(const uint8_t* bytes, size_t count)
{
    std::vector<uint16_t> samples(count, 0);
    for (size_t i = 0; i < count; ++i)
    {
        for (int bit = 0; bit < 12; ++bit)
        {
            const size_t at = i * 12 + bit;
            // Bit 0 of the stream is the top bit of byte 0, the reverse of the order in
            // PackLittleEndian. The bytes 12 34 56 give 0x123 and 0x456.
            const int value = (bytes[at / 8] >> (7 - at % 8)) & 1;
            // Shifting left for each bit leaves the first one read as bit 11 of the sample.
            samples[i] = static_cast<uint16_t>((samples[i] << 1) | value);
        }
    }
    return samples;
}

// One group of eight samples in both packings. Two samples share three bytes: 0xDEF 0x135 is EF 5D
// 13 in the first packing and DE F1 35 in the second.
const std::vector<uint16_t> kKnownSamples = {0x123, 0x456, 0x789, 0xABC, 0xDEF, 0x135, 0x246, 0x9AB};
const std::vector<uint8_t> kKnownPacked = {0x23, 0x61, 0x45, 0x89, 0xC7, 0xAB,
                                           0xEF, 0x5D, 0x13, 0x46, 0xB2, 0x9A};
const std::vector<uint8_t> kKnownFillOrder = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,
                                              0xDE, 0xF1, 0x35, 0x24, 0x69, 0xAB};

// Gives neighbours different values, so a sample stored at the wrong place is noticed: (0, 0) is
// 17, (0, 1) is 76, (1, 0) is 1254. The mask keeps results at 0xFFF or below, which means the
// marker 0xEEEE can't be mistaken for a sample.
uint16_t SampleAt(int row, int column)
{
    return static_cast<uint16_t>((row * 1237 + column * 59 + 17) & 0xFFF);
}

// A packed frame with rows of rowBytes bytes; bytes past a row's samples hold noise.
std::vector<uint8_t> PackedFrame(int width, int height, int rowBytes)
{
    std::vector<uint8_t> frame(static_cast<size_t>(rowBytes) * height, 0xA5);
    for (int row = 0; row < height; ++row)
    {
        std::vector<uint16_t> samples;
        for (int column = 0; column < width; ++column)
        {
            samples.push_back(SampleAt(row, column));
        }
        const std::vector<uint8_t> packed = PackLittleEndian(samples);
        // rowBytes must be at least the packed length of a row, or this copy would run into the
        // next row and, for the last one, past the frame.
        std::memcpy(frame.data() + static_cast<size_t>(row) * rowBytes, packed.data(), packed.size());
    }
    return frame;
}

TEST(VLK4CameraRawUtilityTest, KnownGroupUnpacksAndChangesFillOrder)
{
    // Proves the helper first, since the other tests build their source frames with it.
    ASSERT_EQ(PackLittleEndian(kKnownSamples), kKnownPacked);

    // With all bits set beforehand, a conversion that left the upper four bits of a destination
    // word untouched would fail the comparison.
    std::vector<uint16_t> unpacked(8, 0xFFFF);
    Convert12bitPackedTo12bitUnpackedScanLine(unpacked.data(), kKnownPacked.data(), 8, 0);
    EXPECT_EQ(unpacked, kKnownSamples);

    std::vector<uint8_t> fillOrder(12, 0);
    SwapBeToLeFillOrder12bitScanLine(fillOrder.data(), kKnownPacked.data(), 8);
    EXPECT_EQ(fillOrder, kKnownFillOrder);
}

TEST(VLK4CameraRawUtilityTest, SelfTestPrintsSuccess)
{
    // The printed line is the self-test's result as seen here, so it is compared as a whole.
    testing::internal::CaptureStdout();
    TestBigEndianFillOrder();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "success =1\n");
}

TEST(VLK4CameraRawUtilityTest, UnpackingAFrameGivesEverySampleBack)
{
    constexpr int kWidth = 64;
    constexpr int kHeight = 10;
    constexpr int kSrcRowBytes = 100; // 96 bytes of samples and some padding
    constexpr int kDstRowBytes = 136; // 128 bytes of samples and some padding
    const std::vector<uint8_t> src = PackedFrame(kWidth, kHeight, kSrcRowBytes);
    // Strides are in bytes but the vector counts 16-bit words: 136 / 2 = 68 words for each of the
    // 10 rows.
    std::vector<uint16_t> dst(kDstRowBytes / 2 * kHeight, 0xEEEE);

    UnpackBuffer(VLK4_PixelFormat_Bayer12_PACK_HS, dst.data(), kDstRowBytes, src.data(), kSrcRowBytes, kWidth,
                 kHeight, 0);

    for (int row = 0; row < kHeight; ++row)
    {
        for (int column = 0; column < kDstRowBytes / 2; ++column)
        {
            // Words 64 to 67 of a row are padding and must still hold the marker.
            const uint16_t expected = column < kWidth ? SampleAt(row, column) : 0xEEEE;
            ASSERT_EQ(dst[static_cast<size_t>(row) * kDstRowBytes / 2 + column], expected)
                << "row " << row << " column " << column;
        }
    }
}

TEST(VLK4CameraRawUtilityTest, FillOrderOfAFrameReadsBackAsTheSamples)
{
    constexpr int kWidth = 48;
    constexpr int kHeight = 7;
    constexpr int kRowBytes = 80;
    const std::vector<uint8_t> src = PackedFrame(kWidth, kHeight, kRowBytes);
    // The destination holds packed bytes, although its elements are 16-bit words. The marker
    // 0xEEEE reads as 0xEE in either byte.
    std::vector<uint16_t> dst(kRowBytes / 2 * kHeight, 0xEEEE);

    testing::internal::CaptureStdout();
    // One row length serves both source and destination, so the output rows are 80 bytes apart as
    // well.
    SwapBeToLeFillOrder(VLK4_PixelFormat_Bayer12_PACK_HS, dst.data(), src.data(), kRowBytes, kWidth, kHeight,
                        0);
    const std::string printed = testing::internal::GetCapturedStdout();
    // rfind with position 0 tests for a prefix; what follows it is a measured time and differs
    // between runs.
    EXPECT_EQ(printed.rfind("SSE SwapBeToLeFillOrder time: ", 0), 0u) << printed;

    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(dst.data());
    for (int row = 0; row < kHeight; ++row)
    {
        const uint8_t* rowBytes = bytes + static_cast<size_t>(row) * kRowBytes;
        const std::vector<uint16_t> samples = ReadFillOrder(rowBytes, kWidth);
        for (int column = 0; column < kWidth; ++column)
        {
            ASSERT_EQ(samples[static_cast<size_t>(column)], SampleAt(row, column)) << row << ", " << column;
        }
        // 48 samples fill 72 bytes, which leaves bytes 72 to 79 as untouched padding.
        for (int i = kWidth * 3 / 2; i < kRowBytes; ++i)
        {
            ASSERT_EQ(rowBytes[i], 0xEE) << "row " << row << " byte " << i;
        }
    }
}

// Widths that are not a multiple of 8: only whole groups convert. The rows are exactly as long as their
// samples, so a conversion of the last partial group would run past the frame.
TEST(VLK4CameraRawUtilityTest, PartialGroupsAreLeftAlone)
{
    // Widths 1 and 7 hold no whole group, 12 and 20 leave four samples over after one and two
    // groups, and 4100 leaves four after 4096.
    for (int width : {1, 7, 12, 20, 4100})
    {
        const int rowBytes = (width * 12 + 7) / 8;
        constexpr int kHeight = 3;
        const std::vector<uint8_t> src = PackedFrame(width, kHeight, rowBytes);
        // Integer division drops the remainder: 20 / 8 * 8 = 16.
        const int whole = width / 8 * 8;

        std::vector<uint8_t> fillOrder(static_cast<size_t>(rowBytes) * kHeight, 0xEE);
        // Only the last row is converted, because it ends exactly where both buffers end. A write
        // for the partial group would land outside the vector there instead of in a following row.
        SwapBeToLeFillOrder12bitScanLine(fillOrder.data() + static_cast<size_t>(rowBytes) * (kHeight - 1),
                                         src.data() + static_cast<size_t>(rowBytes) * (kHeight - 1), width);
        const uint8_t* lastRow = fillOrder.data() + static_cast<size_t>(rowBytes) * (kHeight - 1);
        const std::vector<uint16_t> converted = ReadFillOrder(lastRow, static_cast<size_t>(whole));
        for (int column = 0; column < whole; ++column)
        {
            ASSERT_EQ(converted[static_cast<size_t>(column)], SampleAt(kHeight - 1, column));
        }
        // At width 12 the one whole group covers bytes 0 to 11, so bytes 12 to 17 must keep the
        // marker.
        for (int i = whole * 3 / 2; i < rowBytes; ++i)
        {
            EXPECT_EQ(lastRow[i], 0xEE) << "width " << width << " byte " << i;
        }

        std::vector<uint16_t> unpacked(static_cast<size_t>(width) * kHeight, 0xEEEE);
        // Destination rows are also without padding, width * 2 bytes each, so the samples left
        // over are the last words of their row.
        UnpackBuffer(VLK4_PixelFormat_Bayer12_PACK_HS, unpacked.data(), width * 2, src.data(), rowBytes,
                     width, kHeight, 0);
        for (int row = 0; row < kHeight; ++row)
        {
            for (int column = 0; column < width; ++column)
            {
                const uint16_t expected = column < whole ? SampleAt(row, column) : 0xEEEE;
                ASSERT_EQ(unpacked[static_cast<size_t>(row) * width + column], expected)
                    << "width " << width << " row " << row << " column " << column;
            }
        }
    }
}

// A border keeps the Bayer phase: side columns repeat each row's outer two samples, rows above repeat
// picture rows 0 and 1, rows below the last two picture rows.
TEST(VLK4CameraRawUtilityTest, BorderRepeatsSamplesOfTheirOwnPhase)
{
    constexpr int kWidth = 16;
    constexpr int kHeight = 6;
    constexpr int kSrcRowBytes = 24;
    const std::vector<uint8_t> src = PackedFrame(kWidth, kHeight, kSrcRowBytes);
    for (int border : {2, 4})
    {
        const int padded = kWidth + 2 * border;
        std::vector<uint16_t> dst(static_cast<size_t>(padded) * (kHeight + 2 * border), 0xEEEE);

        // The destination row length passed is that of the picture alone, 32 bytes, while the
        // checks below read rows of padded samples: 20 for border 2 and 24 for border 4.
        Convert12bitPackedTo12bitUnpacked(dst.data(), kWidth * 2, src.data(), kSrcRowBytes, kWidth, kHeight,
                                          border);

        // The picture sample each bordered position stands for.
        auto pictureRow = [&](int row)
        {
            if (row < border)
            {
                // The remainder is compared with 0 because it is negative above the picture. With
                // border 2, row 0 gives -2 % 2 = 0 and picture row 0, and row 1 gives -1 % 2 = -1
                // and picture row 1.
                return (row - border) % 2 == 0 ? 0 : 1;
            }
            if (row >= border + kHeight)
            {
                // With border 2 the picture ends before row 8, so row 8 repeats picture row 4 and
                // row 9 repeats row 5.
                return (row - border - kHeight) % 2 == 0 ? kHeight - 2 : kHeight - 1;
            }
            return row - border;
        };
        auto pictureColumn = [&](int column)
        {
            if (column < border)
            {
                return (column - border) % 2 == 0 ? 0 : 1;
            }
            if (column >= border + kWidth)
            {
                // The same rule sideways: with border 2, columns 18 and 19 repeat picture columns
                // 14 and 15.
                return (column - border - kWidth) % 2 == 0 ? kWidth - 2 : kWidth - 1;
            }
            return column - border;
        };
        for (int row = 0; row < kHeight + 2 * border; ++row)
        {
            for (int column = 0; column < padded; ++column)
            {
                ASSERT_EQ(dst[static_cast<size_t>(row) * padded + column],
                          SampleAt(pictureRow(row), pictureColumn(column)))
                    << "border " << border << " row " << row << " column " << column;
            }
        }
    }
}

// With one row there is no second row of the other phase to repeat, so the border rows must all
// equal the only picture row instead of reading outside the source.
TEST(VLK4CameraRawUtilityTest, BorderAroundASingleRowStaysInsideThePicture)
{
    constexpr int kWidth = 8;
    constexpr int kBorder = 2;
    const std::vector<uint8_t> src = PackedFrame(kWidth, 1, 12);
    const int padded = kWidth + 2 * kBorder;
    std::vector<uint16_t> dst(static_cast<size_t>(padded) * (1 + 2 * kBorder), 0xEEEE);

    Convert12bitPackedTo12bitUnpacked(dst.data(), kWidth * 2, src.data(), 12, kWidth, 1, kBorder);

    // The reference is the converted row itself with its side columns, words 24 to 35 of the
    // destination, so this test compares rows of the output with each other.
    const std::vector<uint16_t> picture(dst.begin() + kBorder * padded, dst.begin() + (kBorder + 1) * padded);
    for (int row = 0; row < 1 + 2 * kBorder; ++row)
    {
        EXPECT_EQ(std::vector<uint16_t>(dst.begin() + row * padded, dst.begin() + (row + 1) * padded),
                  picture)
            << row;
    }
}

TEST(VLK4CameraRawUtilityTest, OtherPixelFormatsConvertNothing)
{
    struct Case
    {
        VLK4PixelFormat format;
        // The number at the end of each line is the value of the format's enumerator, so
        // renumbering the enum changes these texts.
        const char* unpackLine;
    };
    const std::vector<uint8_t> src = PackedFrame(8, 2, 12);
    for (const Case& c : {Case{VLK4_PixelFormat_Bayer10_HS, "10bit pixel format not yet supported: 29\n"},
                          Case{VLK4_PixelFormat_Bayer12_HS, "PreviewPemtoRaw invalid pixel format: 30\n"},
                          Case{VLK4_PixelFormat_YCbCr10, "PreviewPemtoRaw invalid pixel format: 1\n"}})
    {
        std::vector<uint16_t> dst(16, 0xEEEE);
        testing::internal::CaptureStdout();
        UnpackBuffer(c.format, dst.data(), 16, src.data(), 12, 8, 2, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.unpackLine);
        // A refused format must leave the destination as it was, not partly converted or cleared.
        EXPECT_EQ(dst, std::vector<uint16_t>(16, 0xEEEE));

        testing::internal::CaptureStdout();
        SwapBeToLeFillOrder(c.format, dst.data(), src.data(), 12, 8, 2, 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string invalid =
            "SwapBeToLeFillOrder invalid pixel format: " + std::to_string(static_cast<int>(c.format)) + "\n";
        // The timing line is printed even when the format was refused, so it has to follow the
        // message directly.
        EXPECT_EQ(printed.rfind(invalid + "SSE SwapBeToLeFillOrder time: ", 0), 0u) << printed;
        EXPECT_EQ(dst, std::vector<uint16_t>(16, 0xEEEE));
    }
}

} // namespace
