/*
 * Checks the drivers that run a row routine over a whole frame, along with the block copies and
 * set-up calls. Small routines with predictable arithmetic, or one that records its calls, are
 * handed to a driver, and the result is compared with values worked out from row and byte
 * positions. Many destinations are first filled with 0xEE, so a write outside the expected range
 * shows up. The Canon tests place 10-bit samples with PutSample and read them back with GetSample.
 * The scaling tests share one global call list and must clear it first.
 */
#include "ekvsse/common/SSEFrame.h"
#include "ekvsse/common/SSECanonRaw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

// Row routine: each destination byte is its source byte plus one.
void AddOne(void* dst, const void* src, int32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    for (int32_t i = 0; i < count; ++i)
    {
        out[i] = static_cast<uint8_t>(in[i] + 1);
    }
}

// Bordered row routine: writes count bytes of (source byte + border).
void AddBorder(void* dst, const void* src, int32_t count, int32_t border)
{
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    for (int32_t i = 0; i < count; ++i)
    {
        out[i] = static_cast<uint8_t>(in[i] + border);
    }
}

// Byte i of a row is row x 16 + i, cut to eight bits. Up to a stride of 16, adjacent rows share no
// value, so a wrong row pointer is noticed; row 16 starts at 0 again.
std::vector<uint8_t> NumberedRows(int rows, int stride)
{
    std::vector<uint8_t> frame(static_cast<size_t>(rows) * stride);
    for (int row = 0; row < rows; ++row)
    {
        for (int i = 0; i < stride; ++i)
        {
            frame[static_cast<size_t>(row) * stride + i] = static_cast<uint8_t>(row * 16 + i);
        }
    }
    return frame;
}

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

using AlignedBytes = std::unique_ptr<uint8_t, FreeDeleter>;

// Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 61776 bytes become
// 966 x 64 = 61824. The contents start uninitialised, so callers fill the block before using it.
AlignedBytes AllocateAligned(size_t size)
{
    return AlignedBytes(static_cast<uint8_t*>(std::aligned_alloc(64, (size + 63) / 64 * 64)));
}

// Sample access of the packed Canon form: three 10-bit samples per little-endian word at bits 2, 12, 22.
uint32_t Word(const uint8_t* bytes, size_t index)
{
    uint32_t word;
    std::memcpy(&word, bytes + index * 4, 4);
    return word;
}

// Replaces one field and keeps the other two samples and bits 0-1. Field 1, for instance, is
// cleared with 0x3FF << 12 before the new value is merged in.
void PutSample(uint8_t* words, size_t wordIndex, int field, uint32_t value)
{
    uint32_t word = Word(words, wordIndex);
    word &= ~(0x3FFu << (2 + 10 * field));
    word |= (value & 0x3FFu) << (2 + 10 * field);
    std::memcpy(words + wordIndex * 4, &word, 4);
}

uint32_t GetSample(const uint8_t* words, size_t wordIndex, int field)
{
    return (Word(words, wordIndex) >> (2 + 10 * field)) & 0x3FFu;
}

uint32_t TestSample(int line, int column)
{
    return static_cast<uint32_t>(line * 977 + column * 13 + 5) & 0x3FFu;
}

// A word-aligned frame: each line starts in a new word, the spare fields and bits 0-1 hold noise.
std::vector<uint8_t> AlignedCanonFrame(int width, int lines)
{
    // Rounds up to whole words: 3860 samples take 1287 words, which hold 3861 fields, so one field
    // per line stays spare.
    const size_t wordsPerLine = static_cast<size_t>(width + 2) / 3;
    std::vector<uint8_t> frame(wordsPerLine * lines * 4);
    for (size_t i = 0; i < frame.size(); ++i)
    {
        frame[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    for (int line = 0; line < lines; ++line)
    {
        for (int column = 0; column < width; ++column)
        {
            PutSample(frame.data(), wordsPerLine * line + column / 3, column % 3, TestSample(line, column));
        }
    }
    return frame;
}

// Both strides are larger than the ten bytes converted and differ from each other. Row 1 must hold
// 17 to 26 in bytes 16 to 25, followed by six bytes of 0xEE.
TEST(SSEFrameTest, ConvertsEveryRowWithItsOwnPointers)
{
    constexpr int kRows = 37;
    constexpr int kSrcStride = 12;
    constexpr int kDstStride = 16;
    const std::vector<uint8_t> src = NumberedRows(kRows, kSrcStride);
    std::vector<uint8_t> dst(static_cast<size_t>(kRows) * kDstStride, 0xEE);

    SSE_Frame(AddOne, dst.data(), kDstStride, src.data(), kSrcStride, 10, kRows);

    for (int row = 0; row < kRows; ++row)
    {
        for (int i = 0; i < kDstStride; ++i)
        {
            const uint8_t expected = i < 10 ? static_cast<uint8_t>(row * 16 + i + 1) : 0xEE;
            ASSERT_EQ(dst[static_cast<size_t>(row) * kDstStride + i], expected)
                << "row " << row << " byte " << i;
        }
    }
}

// The destination starts at byte 28, the last row, and steps back by 4, so source row 0 lands in
// row 7. The first byte of each row is enough to tell which source row arrived.
TEST(SSEFrameTest, NegativeStridesWalkUpwards)
{
    constexpr int kRows = 8;
    const std::vector<uint8_t> src = NumberedRows(kRows, 4);
    std::vector<uint8_t> dst(kRows * 4, 0);

    // Source read top-down, destination written bottom-up: the frame comes out flipped.
    SSE_Frame(AddOne, dst.data() + (kRows - 1) * 4, -4, src.data(), 4, 4, kRows);

    for (int row = 0; row < kRows; ++row)
    {
        EXPECT_EQ(dst[static_cast<size_t>(kRows - 1 - row) * 4], static_cast<uint8_t>(row * 16 + 1));
    }
}

TEST(SSEFrameTest, NoRowsConvertNothing)
{
    const std::vector<uint8_t> src = NumberedRows(4, 4);
    for (int rows : {0, -1, -1000})
    {
        std::vector<uint8_t> dst(16, 0xEE);
        SSE_Frame(AddOne, dst.data(), 4, src.data(), 4, 4, rows);
        SSE_FrameBorder(AddBorder, dst.data(), 4, src.data(), 4, 4, rows, 3);
        EXPECT_EQ(dst, std::vector<uint8_t>(16, 0xEE)) << rows;
    }
}

TEST(SSEFrameTest, BorderIsHandedToEveryRow)
{
    constexpr int kRows = 9;
    const std::vector<uint8_t> src = NumberedRows(kRows, 8);
    std::vector<uint8_t> dst(kRows * 8, 0);

    SSE_FrameBorder(AddBorder, dst.data(), 8, src.data(), 8, 8, kRows, 5);

    for (int row = 0; row < kRows; ++row)
    {
        for (int i = 0; i < 8; ++i)
        {
            ASSERT_EQ(dst[static_cast<size_t>(row) * 8 + i], static_cast<uint8_t>(row * 16 + i + 5));
        }
    }
}

// The row count passed is the source's, and half of it, rounded down, is converted. Output rows
// are packed while the source moves two rows at a time: of five rows, rows 0 and 2 give first
// bytes 1 and 33.
TEST(SSEFrameTest, HalfResTakesEveryOtherSourceRow)
{
    struct Case
    {
        int sourceRows;
        int converted;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{5, 2}, Case{10, 5}})
    {
        const std::vector<uint8_t> src = NumberedRows(c.sourceRows, 4);
        std::vector<uint8_t> dst(static_cast<size_t>(c.sourceRows) * 4, 0xEE);

        SSE_Frame_HalfRes(AddOne, dst.data(), 4, src.data(), 4, 4, c.sourceRows);

        for (int row = 0; row < c.sourceRows; ++row)
        {
            const uint8_t expected = row < c.converted ? static_cast<uint8_t>(2 * row * 16 + 1) : 0xEE;
            EXPECT_EQ(dst[static_cast<size_t>(row) * 4], expected) << c.sourceRows << " rows, row " << row;
        }
    }
}

struct ScaleCall
{
    void* dstRow;
    int32_t row;
    int32_t dstWidth;
    int32_t dstHeight;
    const void* src;
    int32_t extra;
    int32_t srcWidth;
    int32_t srcHeight;
    std::thread::id thread;
};

// Lets calls from several threads be recorded whole, so the thread check can report them instead
// of the list being corrupted.
std::mutex gScaleCallsMutex;
std::vector<ScaleCall> gScaleCalls;

// Stands in for a scaler but only stores its arguments. It never touches the memory behind dstRow
// or src, so tiny buffers go with large picture sizes.
void RecordScaleCall(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight, const void* src,
                     int32_t extra, int32_t srcWidth, int32_t srcHeight)
{
    std::lock_guard<std::mutex> guard(gScaleCallsMutex);
    gScaleCalls.push_back(
        {dstRow, row, dstWidth, dstHeight, src, extra, srcWidth, srcHeight, std::this_thread::get_id()});
}

// The recorder appends, so entry i is the i-th call and must be for row i. The driver moves only
// the destination pointer; the source start, the extra value and both sizes arrive unchanged,
// leaving the routine to find its source line.
TEST(SSEFrameTest, ScaleRunsEveryRowInOrderOnTheCallingThread)
{
    gScaleCalls.clear();
    std::vector<uint8_t> dst(16);
    const uint8_t source = 0;

    SSE_Frame_Scale(RecordScaleCall, dst.data(), 7720, 1930, 1089, &source, 42, 3860, 2178);

    ASSERT_EQ(gScaleCalls.size(), 1089u);
    for (int32_t i = 0; i < 1089; ++i)
    {
        const ScaleCall& call = gScaleCalls[static_cast<size_t>(i)];
        ASSERT_EQ(call.row, i);
        EXPECT_EQ(call.dstRow, dst.data() + static_cast<intptr_t>(i) * 7720);
        EXPECT_EQ(call.dstWidth, 1930);
        EXPECT_EQ(call.dstHeight, 1089);
        EXPECT_EQ(call.src, &source);
        EXPECT_EQ(call.extra, 42);
        EXPECT_EQ(call.srcWidth, 3860);
        EXPECT_EQ(call.srcHeight, 2178);
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }
}

TEST(SSEFrameTest, ScaleWithNoRowsCallsNothing)
{
    gScaleCalls.clear();
    uint8_t dst = 0;
    SSE_Frame_Scale(RecordScaleCall, &dst, 4, 1, 0, &dst, 0, 1, 1);
    SSE_Frame_Scale(RecordScaleCall, &dst, 4, 1, -5, &dst, 0, 1, 1);
    EXPECT_TRUE(gScaleCalls.empty());
}

// Each thread has its own frames, and the routines add different amounts, so state shared between
// the drivers would leave wrong bytes. Every pass writes the same result, which allows one
// comparison at the end.
TEST(SSEFrameTest, TwoDriversRunAtOnceOnDifferentFrames)
{
    constexpr int kRows = 400;
    constexpr int kStride = 64;
    const std::vector<uint8_t> srcA = NumberedRows(kRows, kStride);
    std::vector<uint8_t> srcB = NumberedRows(kRows, kStride);
    for (uint8_t& byte : srcB)
    {
        byte = static_cast<uint8_t>(byte ^ 0x5A);
    }
    std::vector<uint8_t> dstA(srcA.size());
    std::vector<uint8_t> dstB(srcB.size());

    std::thread first(
        [&]
        {
            for (int pass = 0; pass < 20; ++pass)
            {
                SSE_Frame(AddOne, dstA.data(), kStride, srcA.data(), kStride, kStride, kRows);
            }
        });
    std::thread second(
        [&]
        {
            for (int pass = 0; pass < 20; ++pass)
            {
                SSE_FrameBorder(AddBorder, dstB.data(), kStride, srcB.data(), kStride, kStride, kRows, 2);
            }
        });
    // Both threads must be joined before the comparison, as that ends their writes and makes them
    // visible here.
    first.join();
    second.join();

    for (size_t i = 0; i < srcA.size(); ++i)
    {
        ASSERT_EQ(dstA[i], static_cast<uint8_t>(srcA[i] + 1));
        ASSERT_EQ(dstB[i], static_cast<uint8_t>(srcB[i] + 2));
    }
}

// The buffers hold 12 word-aligned lines of width 3860 (12 x 1287 = 15444 words). The source is
// 0x55 and the destination 0xEE, so any copied byte would show.
TEST(SSEFrameTest, CanonDriverIgnoresOtherWidths)
{
    const size_t bytes = 15444 * 4;
    AlignedBytes src = AllocateAligned(bytes);
    AlignedBytes dst = AllocateAligned(bytes);
    std::memset(src.get(), 0x55, bytes);
    std::memset(dst.get(), 0xEE, bytes);

    for (int32_t width : {1920, 3840, 4096, 0, -3860})
    {
        SSE_Frame_CanonAligned_to_CanonRaw(dst.get(), src.get(), width, 12);
    }

    for (size_t i = 0; i < bytes; ++i)
    {
        ASSERT_EQ(dst.get()[i], 0xEE) << i;
    }
}

// A whole frame of 2178 lines at width 3860 comes out as 726 packed units, every sample in stream order;
// with 2180 lines the same 726 units are converted and the two lines left over are not touched.
TEST(SSEFrameTest, CanonDriverPacksWholeFramesOfThreeLineUnits)
{
    constexpr int kWidth = 3860;
    const std::vector<uint8_t> aligned = AlignedCanonFrame(kWidth, 2180);
    ASSERT_EQ(aligned.size(), 11212344u + 2 * 1287 * 4);
    // Three lines are 11580 samples, exactly 3860 words or 15440 bytes, and 726 such units give
    // this size. One line alone would end inside a word; the aligned form spends 15444 bytes on
    // the same three lines.
    const size_t packedBytes = 11209440;
    const size_t leftOver = 2 * 1287 * 4;

    for (int32_t lines : {2178, 2180})
    {
        std::vector<uint8_t> packed(packedBytes + leftOver, 0xEE);
        SSE_Frame_CanonAligned_to_CanonRaw(packed.data(), aligned.data(), kWidth, lines);

        for (int line = 0; line < 2178; ++line)
        {
            for (int column = 0; column < kWidth; ++column)
            {
                const size_t index = static_cast<size_t>(line) * kWidth + column;
                ASSERT_EQ(GetSample(packed.data(), index / 3, static_cast<int>(index % 3)),
                          TestSample(line, column))
                    << lines << " lines, line " << line << " column " << column;
            }
        }
        for (size_t i = packedBytes; i < packed.size(); ++i)
        {
            ASSERT_EQ(packed[i], 0xEE) << lines << " lines, byte " << i;
        }
    }
}

// 4116 samples fill 1372 words exactly, so no field is spare and the aligned form is already the
// packed one. The frame size is 1372 x 4 x 2178.
TEST(SSEFrameTest, CanonDriverAtWidth4116CopiesTheFrame)
{
    constexpr size_t kFrameBytes = 11952864;
    AlignedBytes src = AllocateAligned(kFrameBytes);
    AlignedBytes dst = AllocateAligned(kFrameBytes);
    for (size_t i = 0; i < kFrameBytes; ++i)
    {
        // The product alone repeats every 256 bytes; adding i >> 13 changes the pattern every 8192
        // bytes, so a block taken from 8192 bytes away would not match.
        src.get()[i] = static_cast<uint8_t>(i * 131 + (i >> 13));
    }
    std::memset(dst.get(), 0, kFrameBytes);

    SSE_Frame_CanonAligned_to_CanonRaw(dst.get(), src.get(), 4116, 2178);

    EXPECT_EQ(std::memcmp(dst.get(), src.get(), kFrameBytes), 0);
}

// The lengths lie on both sides of 64 bytes: 100 is 64 + 36, and 1000 is 15 x 64 + 40. The whole
// buffer is compared, which catches a missing tail as well as an overrun.
TEST(SSEFrameTest, MemcpyCopiesBlocksThenSingleBytes)
{
    for (size_t length : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{100}, size_t{1000}})
    {
        AlignedBytes src = AllocateAligned(1024 + 64);
        AlignedBytes dst = AllocateAligned(1024 + 64);
        for (size_t i = 0; i < 1024 + 64; ++i)
        {
            src.get()[i] = static_cast<uint8_t>(i * 7 + 1);
            dst.get()[i] = 0xEE;
        }

        SSE_Memcpy(dst.get(), src.get(), length);

        for (size_t i = 0; i < 1024 + 64; ++i)
        {
            ASSERT_EQ(dst.get()[i], i < length ? src.get()[i] : 0xEE) << "length " << length << " byte " << i;
        }
    }
}

// The length is two bytes more than 2 x 64. Source byte 130 is 125, so copying one byte too many
// would change the zero there.
TEST(SSEFrameTest, MemcpyMultiIsMemcpy)
{
    AlignedBytes src = AllocateAligned(256);
    AlignedBytes dst = AllocateAligned(256);
    for (size_t i = 0; i < 256; ++i)
    {
        src.get()[i] = static_cast<uint8_t>(255 - i);
        dst.get()[i] = 0;
    }
    SSE_MemcpyMulti(dst.get(), src.get(), 130);
    EXPECT_EQ(std::memcmp(dst.get(), src.get(), 130), 0);
    EXPECT_EQ(dst.get()[130], 0);
}

TEST(SSEFrameTest, SetUpCalls)
{
    EXPECT_EQ(SSE_QueryCoreCount(), 1);
    // Every x86-64 processor this runs on has SSE3, so the colour tables are built.
    EXPECT_TRUE(SSE_Initialize());
    EXPECT_TRUE(SSE_Initialize_WithMaxcores(8));
}

} // namespace
