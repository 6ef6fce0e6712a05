#include "ekvsse/common/SSECanonRaw.h"
#include "ekvsse/common/SSEFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

constexpr int kLines = 2178;

uint32_t Word(const std::vector<uint8_t>& bytes, size_t index)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + index * 4, 4);
    return word;
}

void SetWord(std::vector<uint8_t>& bytes, size_t index, uint32_t word)
{
    std::memcpy(bytes.data() + index * 4, &word, 4);
}

uint32_t Field(uint32_t word, int field)
{
    return (word >> (2 + 10 * field)) & 0x3FFu;
}

void PutSample(std::vector<uint8_t>& words, size_t index, uint32_t value)
{
    uint32_t word = Word(words, index / 3);
    const int shift = 2 + 10 * static_cast<int>(index % 3);
    word = (word & ~(0x3FFu << shift)) | ((value & 0x3FFu) << shift);
    SetWord(words, index / 3, word);
}

uint32_t GetSample(const std::vector<uint8_t>& words, size_t index)
{
    return Field(Word(words, index / 3), static_cast<int>(index % 3));
}

// One aligned unit of three lines, each line starting in a new word; bits 0-1 of every word are set so that
// a word copied whole can be told from one assembled from samples.
std::vector<uint8_t> AlignedUnit(int width, uint32_t (*sample)(int line, int column))
{
    const size_t wordsPerLine = static_cast<size_t>(width + 2) / 3;
    std::vector<uint8_t> unit(wordsPerLine * 3 * 4);
    for (size_t word = 0; word < wordsPerLine * 3; ++word)
    {
        SetWord(unit, word, 0xFFFFFFFFu);
    }
    for (int line = 0; line < 3; ++line)
    {
        for (int column = 0; column < width; ++column)
        {
            PutSample(unit, wordsPerLine * line * 3 + column, sample(line, column));
        }
    }
    return unit;
}

uint32_t DistinctSample(int line, int column)
{
    return static_cast<uint32_t>(line * 331 + column * 7 + 1) & 0x3FFu;
}

// The packed form of a unit as the stream of samples defines it: sample (line, column) at stream index
// line x width + column.
std::vector<uint32_t> ExpectedStream(int width)
{
    std::vector<uint32_t> stream;
    for (int line = 0; line < 3; ++line)
    {
        for (int column = 0; column < width; ++column)
        {
            stream.push_back(DistinctSample(line, column));
        }
    }
    return stream;
}

TEST(SSECanonRawTest, UnitAt3860FollowsTheSampleStream)
{
    const std::vector<uint8_t> aligned = AlignedUnit(3860, DistinctSample);
    ASSERT_EQ(aligned.size(), 15444u);
    std::vector<uint8_t> packed(15440, 0xEE);

    SSE_CanonAligned_to_CanonRaw(packed.data(), aligned.data(), 3860);

    const std::vector<uint32_t> stream = ExpectedStream(3860);
    for (size_t index = 0; index < stream.size(); ++index)
    {
        ASSERT_EQ(GetSample(packed, index), stream[index]) << index;
    }
    // The first 1286 words are line 0's own words, copied whole; every later one is assembled with bits 0-1
    // clear.
    for (size_t word = 0; word < 3860; ++word)
    {
        ASSERT_EQ(Word(packed, word) & 3u, word < 1286 ? 3u : 0u) << word;
    }
}

TEST(SSECanonRawTest, UnitAt3860JoinsTheLinesInsideWords)
{
    const std::vector<uint8_t> aligned = AlignedUnit(3860, DistinctSample);
    std::vector<uint8_t> packed(15440);

    SSE_CanonAligned_to_CanonRaw(packed.data(), aligned.data(), 3860);

    const uint32_t word1286 = Word(packed, 1286);
    EXPECT_EQ(Field(word1286, 0), DistinctSample(0, 3858));
    EXPECT_EQ(Field(word1286, 1), DistinctSample(0, 3859));
    EXPECT_EQ(Field(word1286, 2), Field(Word(aligned, 1287), 0));
    const uint32_t word2573 = Word(packed, 2573);
    EXPECT_EQ(Field(word2573, 0), DistinctSample(1, 3859));
    EXPECT_EQ(Field(word2573, 1), DistinctSample(2, 0));
    EXPECT_EQ(Field(word2573, 2), DistinctSample(2, 1));
    const uint32_t word3859 = Word(packed, 3859);
    EXPECT_EQ(Field(word3859, 0), DistinctSample(2, 3857));
    EXPECT_EQ(Field(word3859, 1), DistinctSample(2, 3858));
    EXPECT_EQ(Field(word3859, 2), DistinctSample(2, 3859));
}

TEST(SSECanonRawTest, UnitAt4116IsCopiedUnchanged)
{
    alignas(16) static uint8_t aligned[16464];
    alignas(16) static uint8_t packed[16464];
    for (size_t i = 0; i < sizeof(aligned); ++i)
    {
        aligned[i] = static_cast<uint8_t>(i * 29 + 3);
        packed[i] = 0;
    }

    SSE_CanonAligned_to_CanonRaw(packed, aligned, 4116);

    EXPECT_EQ(std::memcmp(packed, aligned, sizeof(aligned)), 0);
}

// Small widths of every phase: the exact-size buffers let the address checker catch any access past a unit.
TEST(SSECanonRawTest, UnitOfAnyWidthStaysInsideBothUnits)
{
    for (int width : {1, 2, 3, 4, 5, 7, 8, 11, 3859, 3861})
    {
        const std::vector<uint8_t> aligned = AlignedUnit(width, DistinctSample);
        std::vector<uint8_t> packed(static_cast<size_t>(width) * 4, 0xEE);

        SSE_CanonAligned_to_CanonRaw(packed.data(), aligned.data(), width);

        const std::vector<uint32_t> stream = ExpectedStream(width);
        for (size_t index = 0; index < stream.size(); ++index)
        {
            ASSERT_EQ(GetSample(packed, index), stream[index]) << "width " << width << " index " << index;
        }
    }
}

// Packed frames for the scalers.
std::vector<uint8_t> PackedFrame(int width, uint32_t (*sample)(int line, int column))
{
    std::vector<uint8_t> frame(static_cast<size_t>(width) * kLines / 3 * 4);
    for (int line = 0; line < kLines; ++line)
    {
        for (int column = 0; column < width; ++column)
        {
            PutSample(frame, static_cast<size_t>(line) * width + column, sample(line, column));
        }
    }
    return frame;
}

// The top 8 bits of every sample are its line number (mod 256).
uint32_t LineSample(int line, int)
{
    return static_cast<uint32_t>(line & 0xFF) << 2;
}

uint32_t NoiseSample(int line, int column)
{
    uint32_t x = static_cast<uint32_t>(line) * 2654435761u ^ static_cast<uint32_t>(column) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    return (x >> 7) & 0x3FFu;
}

struct Pixel
{
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;
    bool operator==(const Pixel&) const = default;
};

uint8_t Top8(const std::vector<uint8_t>& frame, int width, int line, int column)
{
    return static_cast<uint8_t>(GetSample(frame, static_cast<size_t>(line) * width + column) >> 2);
}

// The top 8 bits of every sample tell its column (mod 64, bits 0-5) and its line (mod 4, bits 6-7), so a
// preview pixel shows where each of its colours was read.
uint32_t PositionSample(int line, int column)
{
    return static_cast<uint32_t>((column & 0x3F) | ((line & 3) << 6)) << 2;
}

// The same with the column counted in steps of 64 (bits 0-5).
uint32_t CoarsePositionSample(int line, int column)
{
    return static_cast<uint32_t>(((column >> 6) & 0x3F) | ((line & 3) << 6)) << 2;
}

TEST(SSECanonRawTest, PreviewRowsReadTheirSteppedLines)
{
    const std::vector<uint8_t> frame = PackedFrame(3860, LineSample);
    struct Case
    {
        int dstHeight;
        int row;
        int line;
    };
    for (const Case& c : {Case{1089, 0, 10}, Case{1089, 1088, 2168}, Case{1080, 0, 10}, Case{1080, 1, 12},
                          Case{1080, 1079, 2168}})
    {
        std::vector<Pixel> row(1930, Pixel{1, 2, 3, 4});
        SSE_Scale_CannonRaw_to_BGRA8_NearestPixel(row.data(), c.row, 1930, c.dstHeight, frame.data(), 0, 3860,
                                                  kLines);
        const uint8_t line = static_cast<uint8_t>(c.line);
        const uint8_t next = static_cast<uint8_t>(c.line + 1);
        for (const Pixel& pixel : row)
        {
            // Lines 10 and 2168 are even: red and green from the line, blue from the next.
            ASSERT_EQ(pixel, (Pixel{next, line, line, 255})) << c.dstHeight << " rows, row " << c.row;
        }
    }
}

// Pixels of 1089-row previews of PositionSample frames, worked out by hand: row r reads line
// floor(r x 2160 / 1089 + 10) and the line after it; pixel p reads columns c and c + 1 where c starts at 12
// and grows by the float step 3840 / 1930 or 4096 / 2058, its small rounding carried along (pixel 965 of the
// narrower frame reads column 1931, not the 1932 of exact arithmetic). On an even line an even column holds
// red, the next green and the next line's next blue; an odd line holds green then blue, the next line red.
struct PreviewPixelCase
{
    int width;
    int row;
    int pixel;
    Pixel expected;
};

const std::vector<PreviewPixelCase> kPreviewPixels = {
    // Row 0 reads lines 10 and 11 (line bits 2 and 3: 128 and 192).
    {3860, 0, 0, {205, 141, 140, 255}},    // column 12: red (10, 12), green (10, 13), blue (11, 13)
    {3860, 0, 1, {205, 141, 142, 255}},    // column 13: green (10, 13), red (10, 14), blue (11, 13)
    {3860, 0, 2, {207, 143, 144, 255}},    // column 15
    {3860, 0, 3, {209, 145, 146, 255}},    // column 17
    {3860, 0, 965, {203, 139, 140, 255}},  // column 1931 (1931 mod 64 = 11)
    {3860, 0, 1928, {201, 137, 136, 255}}, // column 3848
    {3860, 0, 1929, {203, 139, 138, 255}}, // column 3850, the last pixel
    // Row 1 reads lines 11 and 12: green from the line, red from the next.
    {3860, 1, 0, {205, 204, 12, 255}},
    {3860, 1, 1, {205, 206, 14, 255}},
    {3860, 1, 1929, {203, 202, 10, 255}},
    // Row 544 reads lines 1089 and 1090.
    {3860, 544, 0, {77, 76, 140, 255}},
    {3860, 544, 965, {75, 76, 140, 255}},
    // Row 1088 reads lines 2168 and 2169.
    {3860, 1088, 0, {77, 13, 12, 255}},
    {3860, 1088, 1929, {75, 11, 10, 255}},
    {4116, 0, 0, {205, 141, 140, 255}},
    {4116, 0, 1, {205, 141, 142, 255}},
    {4116, 0, 1029, {203, 139, 140, 255}}, // column 2059
    {4116, 0, 2056, {199, 135, 136, 255}}, // column 4103
    {4116, 0, 2057, {201, 137, 138, 255}}, // column 4105, the last pixel
    {4116, 1, 0, {205, 204, 12, 255}},
    {4116, 1, 2057, {201, 202, 10, 255}},
    {4116, 544, 2056, {71, 72, 136, 255}},
    {4116, 1088, 0, {77, 13, 12, 255}},
    {4116, 1088, 2057, {73, 9, 10, 255}},
};

TEST(SSECanonRawTest, PreviewFramePixelsAtBothWidths)
{
    for (const int width : {3860, 4116})
    {
        const int dstWidth = width == 3860 ? 1930 : 2058;
        const std::vector<uint8_t> frame = PackedFrame(width, PositionSample);
        std::vector<Pixel> image(static_cast<size_t>(dstWidth) * 1089, Pixel{1, 2, 3, 4});

        SSE_Frame_Scale(SSE_Scale_CannonRaw_to_BGRA8_NearestPixel, image.data(), dstWidth * 4, dstWidth, 1089,
                        frame.data(), 0, width, kLines);

        for (const PreviewPixelCase& c : kPreviewPixels)
        {
            if (c.width == width)
            {
                EXPECT_EQ(image[static_cast<size_t>(c.row) * dstWidth + c.pixel], c.expected)
                    << "width " << width << " row " << c.row << " pixel " << c.pixel;
            }
        }
        // Every pixel of every row is written: none keeps the filler, all are opaque.
        size_t unwritten = 0;
        for (const Pixel& pixel : image)
        {
            unwritten += pixel.alpha != 255 ? 1 : 0;
        }
        EXPECT_EQ(unwritten, 0u) << "width " << width;
    }
}

TEST(SSECanonRawTest, PreviewOddLinesTakeRedFromTheNextLine)
{
    // Row 1 of a 2160-row image reads line 11 (odd) and line 12.
    const std::vector<uint8_t> frame = PackedFrame(4116, NoiseSample);
    std::vector<Pixel> row(64);
    SSE_Scale_CannonRaw_to_BGRA8_NearestPixel(row.data(), 1, 64, 2160, frame.data(), 0, 4116, kLines);
    EXPECT_EQ(row[0].red, Top8(frame, 4116, 12, 12));
    EXPECT_EQ(row[0].green, Top8(frame, 4116, 11, 12));
    EXPECT_EQ(row[0].blue, Top8(frame, 4116, 11, 13));

    // Pixel p reads column 12 + 64p (even) of line 11 (line bits 3) and of line 12 (line bits 0): blue and
    // green from line 11, red from line 12, each telling the pixel's column step p.
    const std::vector<uint8_t> steps = PackedFrame(4116, CoarsePositionSample);
    SSE_Scale_CannonRaw_to_BGRA8_NearestPixel(row.data(), 1, 64, 2160, steps.data(), 0, 4116, kLines);
    for (int p = 0; p < 64; ++p)
    {
        const auto step = static_cast<uint8_t>(p);
        EXPECT_EQ(row[p], (Pixel{static_cast<uint8_t>(192 + p), static_cast<uint8_t>(192 + p), step, 255}))
            << "pixel " << p;
    }
}

TEST(SSECanonRawTest, PreviewWordScalerGivesTheSameImage)
{
    const std::vector<uint8_t> frame = PackedFrame(3860, NoiseSample);
    for (int row : {0, 1, 2, 544, 1087, 1088})
    {
        std::vector<Pixel> bytes(1930);
        std::vector<Pixel> words(1930);
        SSE_Scale_CannonRaw_to_BGRA8_NearestPixel(bytes.data(), row, 1930, 1089, frame.data(), 0, 3860,
                                                  kLines);
        SSE_Scale_CannonRaw_to_BGRA8_NearestPixel2(words.data(), row, 1930, 1089, frame.data(), 0, 3860,
                                                   kLines);
        ASSERT_EQ(words, bytes) << row;
    }
}

TEST(SSECanonRawTest, PreviewOfAnotherFrameSizeWritesNothing)
{
    const std::vector<uint8_t> frame = PackedFrame(4116, NoiseSample);
    struct Case
    {
        int dstWidth;
        int dstHeight;
        int row;
        int srcWidth;
        int srcHeight;
    };
    for (const Case& c :
         {Case{16, 1089, 0, 4116, 2160}, Case{16, 1089, 0, 4096, kLines}, Case{16, 1089, 0, 3840, kLines},
          Case{0, 1089, 0, 4116, kLines}, Case{-4, 1089, 0, 4116, kLines}, Case{16, 0, 0, 4116, kLines},
          Case{16, 1089, 1089, 4116, kLines}, Case{16, 1089, -1, 4116, kLines}})
    {
        std::vector<Pixel> row(16, Pixel{9, 9, 9, 9});
        SSE_Scale_CannonRaw_to_BGRA8_NearestPixel(row.data(), c.row, c.dstWidth, c.dstHeight, frame.data(), 0,
                                                  c.srcWidth, c.srcHeight);
        SSE_Scale_CannonRaw_to_BGRA8_NearestPixel2(row.data(), c.row, c.dstWidth, c.dstHeight, frame.data(),
                                                   0, c.srcWidth, c.srcHeight);
        EXPECT_EQ(row, std::vector<Pixel>(16, Pixel{9, 9, 9, 9}))
            << c.dstWidth << "x" << c.dstHeight << " row " << c.row << " of " << c.srcWidth << "x"
            << c.srcHeight;
    }
}

std::vector<Pixel> ReferenceHalfResRow(const std::vector<uint8_t>& frame, int width, int row, int pixels)
{
    std::vector<Pixel> out;
    const int line = 2 * row + 10;
    for (int p = 0; p < pixels; ++p)
    {
        out.push_back(Pixel{Top8(frame, width, line + 1, 13 + 2 * p), Top8(frame, width, line, 13 + 2 * p),
                            Top8(frame, width, line, 12 + 2 * p), 255});
    }
    return out;
}

TEST(SSECanonRawTest, HalfResRowsFollowEveryLinePhase)
{
    for (int width : {3860, 4116})
    {
        const std::vector<uint8_t> frame = PackedFrame(width, NoiseSample);
        // At width 3860 the line start runs through the three fields of a word every six lines.
        for (int row : {0, 1, 2, 3, 4, 5, 539, 1079})
        {
            std::vector<Pixel> out(1921, Pixel{7, 7, 7, 7});
            SSE_Scale_CannonRaw_to_BGRA8_HalfRes(out.data(), row, 1920, 1080, frame.data(), 0, width, kLines);
            std::vector<Pixel> expected = ReferenceHalfResRow(frame, width, row, 1920);
            expected.push_back(Pixel{7, 7, 7, 7});
            ASSERT_EQ(out, expected) << "width " << width << " row " << row;
        }
    }
}

TEST(SSECanonRawTest, HalfResWritesWholeGroupsOfThree)
{
    const std::vector<uint8_t> frame = PackedFrame(4116, NoiseSample);
    struct Case
    {
        int dstWidth;
        int written;
    };
    for (const Case& c :
         {Case{1922, 1920}, Case{5, 3}, Case{2, 0}, Case{0, 0}, Case{-3, 0}, Case{2100, 2052}})
    {
        std::vector<Pixel> out(2200, Pixel{7, 7, 7, 7});
        SSE_Scale_CannonRaw_to_BGRA8_HalfRes(out.data(), 3, c.dstWidth, 1080, frame.data(), 0, 4116, kLines);
        const std::vector<Pixel> expected = ReferenceHalfResRow(frame, 4116, 3, c.written);
        for (size_t p = 0; p < out.size(); ++p)
        {
            const Pixel want = p < expected.size() ? expected[p] : Pixel{7, 7, 7, 7};
            ASSERT_EQ(out[p], want) << c.dstWidth << " pixel " << p;
        }
    }
}

TEST(SSECanonRawTest, HalfResOfAnotherSizeWritesNothing)
{
    const std::vector<uint8_t> frame = PackedFrame(3860, NoiseSample);
    struct Case
    {
        int dstHeight;
        int row;
        int srcWidth;
        int srcHeight;
    };
    for (const Case& c : {Case{1089, 0, 3860, kLines}, Case{1080, 0, 3840, kLines}, Case{1080, 0, 3860, 2160},
                          Case{1080, 1080, 3860, kLines}, Case{1080, -1, 3860, kLines}})
    {
        std::vector<Pixel> out(1920, Pixel{7, 7, 7, 7});
        SSE_Scale_CannonRaw_to_BGRA8_HalfRes(out.data(), c.row, 1920, c.dstHeight, frame.data(), 0,
                                             c.srcWidth, c.srcHeight);
        EXPECT_EQ(out, std::vector<Pixel>(1920, Pixel{7, 7, 7, 7})) << c.dstHeight << " row " << c.row;
    }
}

} // namespace
