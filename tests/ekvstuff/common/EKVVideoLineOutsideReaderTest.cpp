/*
 * Tests the packed pixel layouts against a decoder that shares no code with the writer.
 * WorkingLine depends on the row number alone, so the writing and the checking side each rebuild
 * the same samples without passing them along. WriteFrame packs them, Decode runs ffmpeg on the
 * result through files in a test directory, and Split422 with ExpectWorkingLines compares the
 * planes sample by sample. The RGB test compares with the library's own converted line, so it
 * covers the storage of the components and not the colour matrix.
 */
#include "ekvstuff/common/EKVVideoLineUtilities.h"

#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Frames written through the line conversions and the frame writer, decoded by ffmpeg's own readers of
// those layouts (found on the PATH) into planar forms, and compared with the working lines they came from.

namespace
{

// A width that ends in a partial group of six pixels, and an even height.
constexpr uint32_t cWidth = 50;
constexpr uint32_t cHeight = 4;

// Two samples per pixel in the order Cb, Y, Cr, Y: even indexes are chroma, odd ones luma.
std::vector<uint16_t> WorkingLine(uint32_t y)
{
    std::vector<uint16_t> line(2 * cWidth);
    for (uint32_t i = 0; i < line.size(); ++i)
    {
        // Spread over the whole 10-bit range, different on every line.
        line[i] = static_cast<uint16_t>((i * 167 + y * 301 + 5) % 1024);
    }
    return line;
}

std::vector<uint8_t> WriteFrame(EKV_PixelFormat format)
{
    const uint32_t rowBytes = EKV_CalcRowBytesForFormat(format, cWidth);
    std::vector<uint8_t> frame(cHeight * rowBytes);
    // Scratch space for one line, in 32-bit words rounded up. Eight bytes per pixel leave room for
    // four 16-bit components; at width 50 that is 400 bytes or 100 words, unless the row itself is
    // longer.
    std::vector<uint32_t> converted((std::max(8 * cWidth, rowBytes) + 3) / 4);
    for (uint32_t y = 0; y < cHeight; ++y)
    {
        const std::vector<uint16_t> line = WorkingLine(y);
        EKV_ConvertUnpacked10BitYCbCrToPixelFormat(line.data(), converted.data(), cWidth, format);
        // Conversion yields one line at the start of the scratch buffer; this call places it at
        // row y of the frame.
        WriteLineToBuffer(format, y, cWidth, rowBytes, frame.data(), converted.data());
    }
    return frame;
}

// Writes the frame, has ffmpeg decode it to the planar pixel format, and gives the decoded bytes.
std::vector<uint8_t> Decode(const EKVTestDirectory& directory, const std::vector<uint8_t>& frame,
                            const std::vector<std::string>& input, const std::string& planar)
{
    const std::string in = directory.File("frame.raw");
    const std::string out = directory.File("decoded.raw");
    {
        // The inner scope closes the stream, so the data is flushed before ffmpeg opens the file.
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
    std::vector<std::string> arguments = {"ffmpeg", "-v", "error", "-y"};
    // ffmpeg applies options to the next file named. The input format and the size must therefore
    // precede -i, as raw data has no header, while the second -f and -pix_fmt describe the output.
    arguments.insert(arguments.end(), input.begin(), input.end());
    const std::vector<std::string> tail = {"-s",       std::to_string(cWidth) + "x" + std::to_string(cHeight),
                                           "-i",       in,
                                           "-f",       "rawvideo",
                                           "-pix_fmt", planar,
                                           out};
    arguments.insert(arguments.end(), tail.begin(), tail.end());
    const EKVTestTool::Result result = EKVTestTool::Run(arguments, directory.Path());
    // The ASSERT macros need a void function, so a failed run carries on here. Without an output
    // file the returned vector is empty, and the size check in the calling test stops it.
    EXPECT_TRUE(result.started) << result.problem;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::ifstream file(out, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

uint16_t Le16(const std::vector<uint8_t>& bytes, size_t index)
{
    // Low byte first: the bytes 0x34 0x12 give 0x1234. The index counts samples, not bytes.
    return static_cast<uint16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

// Planar 4:2:2: Y (width x height), then Cb and Cr (width / 2 x height), each sample of `size` bytes.
struct Planes
{
    std::vector<uint32_t> y;
    std::vector<uint32_t> cb;
    std::vector<uint32_t> cr;
};

// The planes follow one another without padding. For 50 x 4 pixels, Y takes samples 0 to 199, Cb
// 200 to 299 and Cr 300 to 399. The caller must have checked the size, since nothing is checked
// here.
Planes Split422(const std::vector<uint8_t>& bytes, bool tenBit)
{
    Planes planes;
    const size_t luma = cWidth * cHeight;
    const size_t chroma = luma / 2;
    const auto sample = [&](size_t index) -> uint32_t { return tenBit ? Le16(bytes, index) : bytes[index]; };
    for (size_t i = 0; i < luma; ++i)
    {
        planes.y.push_back(sample(i));
    }
    for (size_t i = 0; i < chroma; ++i)
    {
        planes.cb.push_back(sample(luma + i));
        planes.cr.push_back(sample(luma + chroma + i));
    }
    return planes;
}

void ExpectWorkingLines(const Planes& planes, bool tenBit)
{
    for (uint32_t y = 0; y < cHeight; ++y)
    {
        const std::vector<uint16_t> line = WorkingLine(y);
        for (uint32_t x = 0; x < cWidth; ++x)
        {
            // Two neighbouring pixels share one Cb and Cr. Pixel 3 belongs to pair 1: its Y is
            // line[7], its Cb line[4] and its Cr line[6].
            const uint32_t pair = x / 2;
            const uint32_t expected[3] = {line[2 * x + 1], line[4 * pair], line[4 * pair + 2]};
            const uint32_t decoded[3] = {planes.y[y * cWidth + x], planes.cb[y * cWidth / 2 + pair],
                                         planes.cr[y * cWidth / 2 + pair]};
            for (int c = 0; c < 3; ++c)
            {
                if (tenBit)
                {
                    EXPECT_EQ(decoded[c], expected[c])
                        << "line " << y << " pixel " << x << " component " << c;
                }
                else
                {
                    // 8 bits hold the top of the 10-bit sample.
                    EXPECT_LE(decoded[c] * 4, expected[c])
                        << "line " << y << " pixel " << x << " component " << c;
                    // Together the two bounds demand truncation: 339 must decode as 84, which
                    // covers 336 to 339. Rounding up to 85 would break the lower bound.
                    EXPECT_GE(decoded[c] * 4 + 3, expected[c])
                        << "line " << y << " pixel " << x << " component " << c;
                }
            }
        }
    }
}

} // namespace

TEST(EKVVideoLineOutsideReaderTest, V210DecodesToTheWorkingLine)
{
    // ffmpeg is told the width but not the row length. v210 rows are padded to whole blocks of 48
    // pixels in 128 bytes, so 50 pixels take 256 bytes, and a different row length in the frame
    // would shift the lines after the first.
    EKVTestDirectory directory;
    const std::vector<uint8_t> decoded =
        Decode(directory, WriteFrame(EKV_PixelFormat_YCbCr10), {"-f", "v210"}, "yuv422p10le");
    ASSERT_EQ(decoded.size(), cWidth * cHeight * 2 * 2);
    ExpectWorkingLines(Split422(decoded, true), true);
}

TEST(EKVVideoLineOutsideReaderTest, TwoVuyDecodesToTheWorkingLine)
{
    EKVTestDirectory directory;
    const std::vector<uint8_t> decoded = Decode(directory, WriteFrame(EKV_PixelFormat_YCbCr8),
                                                {"-f", "rawvideo", "-pix_fmt", "uyvy422"}, "yuv422p");
    // Two samples per pixel at one byte each, 400 bytes in all; the 10-bit output needs twice
    // that.
    ASSERT_EQ(decoded.size(), cWidth * cHeight * 2);
    ExpectWorkingLines(Split422(decoded, false), false);
}

TEST(EKVVideoLineOutsideReaderTest, YUY2DecodesToTheWorkingLine)
{
    // Same samples as in the uyvy422 test, but with luma first in each byte pair.
    EKVTestDirectory directory;
    const std::vector<uint8_t> decoded = Decode(directory, WriteFrame(EKV_PixelFormat_YUY28),
                                                {"-f", "rawvideo", "-pix_fmt", "yuyv422"}, "yuv422p");
    ASSERT_EQ(decoded.size(), cWidth * cHeight * 2);
    ExpectWorkingLines(Split422(decoded, false), false);
}

TEST(EKVVideoLineOutsideReaderTest, SixteenBitRGBDecodesToTheConvertedLine)
{
    EKVTestDirectory directory;
    const std::vector<uint8_t> decoded = Decode(directory, WriteFrame(EKV_PixelFormat_RGB16),
                                                {"-f", "rawvideo", "-pix_fmt", "rgb48le"}, "gbrp16le");
    const size_t plane = cWidth * cHeight;
    // Three full-size planes of two-byte samples, 1200 bytes. Checking first keeps the indexing
    // below within the vector.
    ASSERT_EQ(decoded.size(), plane * 3 * 2);
    for (uint32_t y = 0; y < cHeight; ++y)
    {
        // The frame is SD (narrower than 1280): the SD matrix.
        const std::vector<uint16_t> line = WorkingLine(y);
        std::vector<EKV_RGBAlpha16BitPixel> rgb(cWidth);
        EKV_ConvertLineto16BitRGB(line.data(), rgb.data(), cWidth, true);
        for (uint32_t x = 0; x < cWidth; ++x)
        {
            // The planar format stores green, then blue, then red, hence the offsets of 0, 1 and 2
            // planes.
            const size_t at = y * cWidth + x;
            EXPECT_EQ(Le16(decoded, at), rgb[x].green) << "line " << y << " pixel " << x;
            EXPECT_EQ(Le16(decoded, plane + at), rgb[x].blue) << "line " << y << " pixel " << x;
            EXPECT_EQ(Le16(decoded, 2 * plane + at), rgb[x].red) << "line " << y << " pixel " << x;
        }
    }
}
