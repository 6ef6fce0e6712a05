/*
 * Checks the simulated card's memory, a sparse one-gibibyte space whose chunks get backing only
 * when written. The tests write known patterns, read them back and look at the bytes on either
 * side, so a copy that is shifted, short or too long shows up. BackedBytes serves as a second
 * witness: it tells whether an access allocated chunks it should not have. Ranges that leave the
 * space have to fail as a whole, without moving a byte.
 */
#include "platform/sim/SimCardMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr uint64_t kMiB = uint64_t{1} << 20;

// Byte i is first + 7i modulo 256, so a first value of 3 gives 3, 10, 17. As 7 is odd, all 256
// values occur before the pattern repeats, and a copy shifted by fewer than 256 bytes cannot
// match.
std::vector<uint8_t> Bytes(size_t size, uint8_t first)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
    {
        bytes[i] = static_cast<uint8_t>(first + i * 7);
    }
    return bytes;
}

TEST(SimCardMemoryTest, OneGibibyteThatReadsZeroUntilWrittenAndIsBackedOnlyWhereWritten)
{
    SimCardMemory card;
    EXPECT_EQ(uint64_t{1} << 30, card.Size());
    EXPECT_EQ(0u, card.BackedBytes());
    // Filled with 0xFF beforehand, so the zeros found later must have come from Read.
    std::vector<uint8_t> read(4096, 0xFF);
    ASSERT_TRUE(card.Read(512 * kMiB, read.data(), read.size()));
    EXPECT_TRUE(std::all_of(read.begin(), read.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(0u, card.BackedBytes()) << "reading backs nothing";

    const std::vector<uint8_t> written = Bytes(100, 3);
    ASSERT_TRUE(card.Write(card.Size() - 100, written.data(), written.size()));
    // The last 100 bytes lie in a single chunk, and a chunk is backed as a whole.
    EXPECT_EQ(SimCardMemory::cChunkSize, card.BackedBytes());
}

TEST(SimCardMemoryTest, ASpanAcrossChunksReadsBackWhatWasWritten)
{
    SimCardMemory card;
    const std::vector<uint8_t> written = Bytes(3 * kMiB + 5, 9);
    // Starts 1 MiB + 3 bytes before a chunk boundary and ends 2 MiB + 2 bytes after it, so the
    // span touches two chunks.
    const uint64_t at = 3 * SimCardMemory::cChunkSize - kMiB - 3;
    ASSERT_TRUE(card.Write(at, written.data(), written.size()));
    std::vector<uint8_t> read(written.size());
    ASSERT_TRUE(card.Read(at, read.data(), read.size()));
    EXPECT_TRUE(read == written);
    // Around it, still nothing.
    uint8_t edges[2] = {0xFF, 0xFF};
    ASSERT_TRUE(card.Read(at - 1, &edges[0], 1));
    ASSERT_TRUE(card.Read(at + written.size(), &edges[1], 1));
    EXPECT_EQ(0, edges[0]);
    EXPECT_EQ(0, edges[1]);
    EXPECT_EQ(2 * SimCardMemory::cChunkSize, card.BackedBytes());

    // Fills bytes 10 to 12 of the span. The five bytes read back start at 9, so the first and last
    // of them show that the neighbours kept their values.
    ASSERT_TRUE(card.Fill(at + 10, 0xAB, 3));
    ASSERT_TRUE(card.Read(at + 9, read.data(), 5));
    EXPECT_EQ(written[9], read[0]);
    EXPECT_EQ(0xAB, read[1]);
    EXPECT_EQ(0xAB, read[3]);
    EXPECT_EQ(written[13], read[4]);
}

// Frame-sized copies take their own way to and from host memory (whole cache lines from the first line
// boundary of the destination on); every alignment of either side and every ragged end moves exactly the
// bytes asked for and nothing beside them.
TEST(SimCardMemoryTest, LargeCopiesAtAnyAlignmentMoveExactlyTheirBytes)
{
    struct Case
    {
        size_t hostOffset;
        uint64_t cardOffset;
        size_t length;
    };
    const Case cases[] = {
        {0, 0, 256 * 1024},       {1, 3, 256 * 1024 + 63}, {63, 0, kMiB + 1},
        {17, 40, 256 * 1024 - 1}, {5, 64, 3 * kMiB + 17},  {32, 7, 13271040},
    };
    constexpr size_t kGuard = 256;
    constexpr uint8_t kGuardByte = 0xEE;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "host +" << c.hostOffset << ", card +" << c.cardOffset << ", "
                                        << c.length << " bytes");
        SimCardMemory card;
        // Starts near 2 MiB before the end of the first chunk, so the two longest cases cross into
        // the next chunk and the shorter ones stay within the first.
        const uint64_t at = SimCardMemory::cChunkSize - 2 * kMiB + c.cardOffset;
        const std::vector<uint8_t> written = Bytes(c.length, static_cast<uint8_t>(c.hostOffset));

        // Host to card, from a source at the case's alignment.
        std::vector<uint8_t> source(c.hostOffset + c.length);
        std::copy(written.begin(), written.end(), source.begin() + static_cast<ptrdiff_t>(c.hostOffset));
        ASSERT_TRUE(card.Write(at, source.data() + c.hostOffset, c.length));
        uint8_t edges[2] = {0xFF, 0xFF};
        ASSERT_TRUE(card.Read(at - 1, &edges[0], 1));
        ASSERT_TRUE(card.Read(at + c.length, &edges[1], 1));
        EXPECT_EQ(0, edges[0]);
        EXPECT_EQ(0, edges[1]);

        // Card to host, into a destination at the case's alignment between guard bytes.
        std::vector<uint8_t> host(kGuard + c.hostOffset + c.length + kGuard, kGuardByte);
        uint8_t* destination = host.data() + kGuard + c.hostOffset;
        ASSERT_TRUE(card.Read(at, destination, c.length));
        EXPECT_TRUE(std::equal(written.begin(), written.end(), destination));
        // The front check also covers the hostOffset bytes ahead of the destination, not just the
        // guard.
        EXPECT_TRUE(std::all_of(host.begin(), host.begin() + static_cast<ptrdiff_t>(kGuard + c.hostOffset),
                                [](uint8_t b) { return b == kGuardByte; }));
        EXPECT_TRUE(std::all_of(host.end() - static_cast<ptrdiff_t>(kGuard), host.end(),
                                [](uint8_t b) { return b == kGuardByte; }));
    }
}

#if defined(__SANITIZE_ADDRESS__)
// A frame-sized read into a host block too small for it is still caught by the address checker.
TEST(SimCardMemoryDeathTest, ALargeReadPastTheHostBlockIsReported)
{
    // In this style the child process runs the test again from its beginning, so the card is
    // written there too before the failing read.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    SimCardMemory card;
    const std::vector<uint8_t> written = Bytes(kMiB, 1);
    ASSERT_TRUE(card.Write(0, written.data(), written.size()));
    auto host = std::make_unique<uint8_t[]>(kMiB - 1);
    EXPECT_DEATH(card.Read(0, host.get(), kMiB), "heap-buffer-overflow");
}
#endif

TEST(SimCardMemoryTest, ARangeThatLeavesTheAddressSpaceMovesNothing)
{
    SimCardMemory card;
    std::vector<uint8_t> buffer(16, 0x5A);
    struct Case
    {
        uint64_t address;
        uint64_t length;
    };
    // In turn: only the last byte is outside; the range starts at the end; address plus length
    // wraps round 64 bits to 8, which a plain check of the sum would accept; and the address lies
    // far beyond the card.
    const Case cases[] = {
        {card.Size() - 15, 16}, {card.Size(), 1}, {~uint64_t{0} - 7, 16}, {uint64_t{1} << 40, 1}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(card.Write(c.address, buffer.data(), c.length)) << c.address;
        EXPECT_FALSE(card.Read(c.address, buffer.data(), c.length)) << c.address;
        EXPECT_FALSE(card.Fill(c.address, 1, c.length)) << c.address;
        EXPECT_FALSE(SimCardMemory::Contains(c.address, c.length)) << c.address;
    }
    // The buffer shows that the refused reads stored nothing, and the zero backing that the
    // refused writes and fills allocated nothing.
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0x5A; }));
    EXPECT_EQ(0u, card.BackedBytes());
    // Nothing at the very end is fine.
    EXPECT_TRUE(card.Read(card.Size(), buffer.data(), 0));
    // A range may end exactly at the card's size.
    EXPECT_TRUE(SimCardMemory::Contains(card.Size() - 16, 16));
}
} // namespace
