/*
 * Writes known bytes through an uncached file and compares what reaches the disk, the page cache
 * and the error state with what is expected. Most tests describe their writes as slices of a
 * pattern held in block-aligned memory, so that memory offset and file position can be made to
 * agree or disagree within a block. The same slices, joined in order, give the expected content,
 * which is read back only after Close because the file may hold its first block in memory until
 * then. A subclass that refuses direct transfers puts the fallback way through the same checks.
 * Status 2 is the success these tests expect, -2 the refusal.
 */
#include "ekvstuff/system/EKVUncachedFile.h"

#include "ekvstuff/common/EKVBuffer.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestFile.h"
#include "tests/ekvstuff/EKVTestPattern.h"
#include "tests/ekvstuff/FileSizeLimit.h"
#include "tests/ekvstuff/PageCacheResidency.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint64_t kBlock = EKVUncachedFile::kBlockBytes;

// Writes of the pattern, each from its memory offset (from a block-aligned address) at the file's
// position after the ones before, and the file's bytes they make.
struct WriteCase
{
    const char* what;
    std::vector<std::pair<uint64_t, uint64_t>> writes; // (memory offset, count)
};

// The offset picks only the source bytes; the place in the file is the sum of the counts before.
// For {0, 8}, {16, n} the file's byte 8 is therefore the pattern's byte 16.
std::string Expected(const std::vector<uint8_t>& pattern, const WriteCase& c)
{
    std::string bytes;
    for (const auto& [offset, count] : c.writes)
    {
        bytes.append(reinterpret_cast<const char*>(pattern.data() + offset), count);
    }
    return bytes;
}
} // namespace

TEST(EKVUncachedFileTest, FilesHoldTheBytesWrittenWhateverTheirPlaceInBlocks)
{
    // What matters is whether memory offset and file position leave the same remainder within a
    // block. After an 8-byte head, a write from offset 8 matches and reaches aligned memory at
    // each block boundary of the file; one from offset 16 stays 8 bytes off and never does.
    const WriteCase cases[] = {
        {"whole blocks from aligned memory", {{0, 8 * kBlock}}},
        {"a small head, then blocks from memory placed to match", {{0, 8}, {8, 8 * kBlock + 100}}},
        {"a small head, then blocks from memory that does not match", {{0, 8}, {16, 8 * kBlock + 100}}},
        {"less than a block", {{3, 100}}},
        {"nothing", {{0, 0}}},
        {"a write that ends on a boundary", {{0, 300}, {300, 2 * kBlock - 300}}},
        {"several of every kind", {{0, 8}, {1, 5000}, {4096, kBlock}, {7, 3 * kBlock + 1}, {0, 1}}},
    };
    EKVTestDirectory directory;
    EKVBuffer memory;
    // The block alignment makes each case's offset its true distance from a boundary; with other
    // memory the matching cases would no longer match.
    ASSERT_EQ(memory.AllocateBuffer(16 * kBlock, kBlock), 2);
    const std::vector<uint8_t> pattern = EKVTestPattern(16 * kBlock, 7);
    std::memcpy(memory.GetBuffer(), pattern.data(), pattern.size());
    const auto* base = static_cast<const uint8_t*>(memory.GetBuffer());
    for (const bool uncached : {true, false})
    {
        for (const WriteCase& c : cases)
        {
            // The cases of one mode share this path, so Create must also discard the file before
            // it: the 100-byte case follows one of more than eight blocks, and a leftover tail
            // would fail the comparison.
            const std::string path =
                directory.File(std::string("case") + (uncached ? "-uncached" : "-cached"));
            EKVUncachedFile file;
            ASSERT_EQ(file.Create(path, uncached), 2) << c.what;
            for (const auto& [offset, count] : c.writes)
            {
                EXPECT_TRUE(file.Write(base + offset, count)) << c.what;
            }
            // Asked before Close, so bytes not yet handed to the system have to be counted too.
            EXPECT_EQ(file.Size(), Expected(pattern, c).size()) << c.what;
            EXPECT_EQ(file.Close(), 2) << c.what;
            EXPECT_EQ(EKVTestFile::Content(path), Expected(pattern, c))
                << c.what << (uncached ? " uncached" : "");
        }
    }
}

// The spare readied before the first file serves unaligned writes smaller and larger than it was readied
// for, in every file after, and the files hold the same bytes as without it.
TEST(EKVUncachedFileTest, ASpareReadiedAheadLeavesTheFilesAsTheyWere)
{
    EKVTestDirectory directory;
    EKVBuffer memory;
    ASSERT_EQ(memory.AllocateBuffer(16 * kBlock, kBlock), 2);
    const std::vector<uint8_t> pattern = EKVTestPattern(16 * kBlock, 11);
    std::memcpy(memory.GetBuffer(), pattern.data(), pattern.size());
    const auto* base = static_cast<const uint8_t*>(memory.GetBuffer());
    const WriteCase cases[] = {
        {"less than readied", {{0, 8}, {16, 2 * kBlock + 5}}},
        {"as much as readied", {{0, 8}, {16, 4 * kBlock}}},
        {"more than readied", {{3, 9 * kBlock + 77}}},
    };
    EKVUncachedFile file;
    // A size of zero is accepted, and the last request, smaller than the one before it, must
    // succeed as well.
    EXPECT_TRUE(file.PrepareSpare(0));
    EXPECT_TRUE(file.PrepareSpare(4 * kBlock + 100));
    EXPECT_TRUE(file.PrepareSpare(kBlock));
    for (const WriteCase& c : cases)
    {
        const std::string path = directory.File(c.what);
        ASSERT_EQ(file.Create(path, true), 2) << c.what;
        for (const auto& [offset, count] : c.writes)
        {
            EXPECT_TRUE(file.Write(base + offset, count)) << c.what;
        }
        EXPECT_EQ(file.Close(), 2) << c.what;
        EXPECT_EQ(EKVTestFile::Content(path), Expected(pattern, c)) << c.what;
    }
}

TEST(EKVUncachedFileTest, SeeksAndReadsBackAndRewritesInPlace)
{
    EKVTestDirectory directory;
    // Three blocks and 10 bytes: the file ends inside a block, and the vector's memory promises no
    // block alignment.
    const std::vector<uint8_t> pattern = EKVTestPattern(3 * kBlock + 10, 3);
    EKVUncachedFile file;
    ASSERT_EQ(file.Create(directory.File("f"), true), 2);
    ASSERT_TRUE(file.Write(pattern.data(), pattern.size()));
    // Goes back into the first block, so the patch replaces bytes 8 to 11 and leaves the position
    // at 12 without changing the length.
    ASSERT_EQ(file.Seek(8, EKVFileSetFlag_Begin), 2);
    const uint8_t patch[4] = {1, 2, 3, 4};
    ASSERT_TRUE(file.Write(patch, sizeof(patch)));
    EXPECT_EQ(file.Tell(), 12);
    // The end counts the first block, which the file keeps in memory until it is closed.
    ASSERT_EQ(file.Seek(0, EKVFileSetFlag_End), 2);
    EXPECT_EQ(file.Tell(), static_cast<int64_t>(pattern.size()));
    EXPECT_EQ(file.Size(), pattern.size());
    ASSERT_EQ(file.Seek(0, EKVFileSetFlag_Begin), 2);
    // Five bytes more than the file holds: Read must stop at the end and return the shorter count,
    // not fail. The extra bytes are cut off before the comparison.
    std::vector<uint8_t> back(pattern.size() + 5);
    EXPECT_EQ(file.Read(back.data(), back.size()), pattern.size());
    std::vector<uint8_t> expected = pattern;
    std::memcpy(expected.data() + 8, patch, sizeof(patch));
    back.resize(pattern.size());
    EXPECT_EQ(back, expected);
    EXPECT_EQ(file.Close(), 2);
    EXPECT_TRUE(file.ClosedWhole());
    EXPECT_EQ(EKVTestFile::Content(directory.File("f")),
              std::string(reinterpret_cast<const char*>(expected.data()), expected.size()));
    // A closed file still answers: a second Close, a Write and a Tell are each refused through
    // their return values.
    EXPECT_EQ(file.Close(), -2);
    EXPECT_FALSE(file.Write(patch, sizeof(patch)));
    EXPECT_EQ(file.Tell(), -1);
}

TEST(EKVUncachedFileTest, AHeaderAloneIsWrittenAsLongAsItIs)
{
    // Shorter than a block: the first block kept in memory goes to the file as far as it reaches.
    EKVTestDirectory directory;
    const std::vector<uint8_t> pattern = EKVTestPattern(700, 5);
    EKVUncachedFile file;
    ASSERT_EQ(file.Create(directory.File("f"), true), 2);
    ASSERT_TRUE(file.Write(pattern.data(), 8));
    // Together 8 + 692 = 700 bytes, so no write here completes a block and Close has to write out
    // the rest without padding it.
    ASSERT_TRUE(file.Write(pattern.data() + 8, pattern.size() - 8));
    EXPECT_EQ(file.Size(), pattern.size());
    ASSERT_EQ(file.Close(), 2);
    EXPECT_EQ(EKVTestFile::Content(directory.File("f")),
              std::string(reinterpret_cast<const char*>(pattern.data()), pattern.size()));
}

TEST(EKVUncachedFileTest, AFileThatCannotBeCreatedIsRefused)
{
    EKVTestDirectory directory;
    EKVUncachedFile file;
    // The parent folder does not exist, and Create is expected to fail rather than make it.
    EXPECT_EQ(file.Create(directory.File("missing/f"), true), -2);
    EXPECT_FALSE(file.IsOpen());
}

TEST(EKVUncachedFileTest, UncachedWritesLeaveTheFileOutOfThePageCache)
{
    EKVTestDirectory directory;
    // In a file system held in memory the cached pages are the file itself, so counting them could
    // not tell the two ways apart.
    if (!PageCacheResidency::CanBypass(directory.Path()))
    {
        GTEST_SKIP() << "the test folder is on a file system in memory";
    }
    EKVBuffer memory;
    constexpr uint64_t kBytes = 1024 * kBlock;
    ASSERT_EQ(memory.AllocateBuffer(kBytes, kBlock), 2);
    std::memset(memory.GetBuffer(), 0x5A, kBytes);
    for (const bool uncached : {false, true})
    {
        const std::string path = directory.File(uncached ? "uncached" : "cached");
        EKVUncachedFile file;
        ASSERT_EQ(file.Create(path, uncached), 2);
        // A head, as a frame file's header comes before its frame.
        ASSERT_TRUE(file.Write(memory.GetBuffer(), 8));
        // Memory offset and file position are both 8, so the blocks match, and 8 + (kBytes - 8)
        // ends the file exactly on a boundary with no partial tail.
        ASSERT_TRUE(file.Write(static_cast<uint8_t*>(memory.GetBuffer()) + 8, kBytes - 8));
        ASSERT_EQ(file.Close(), 2);
        size_t resident = 0;
        size_t pages = 0;
        PageCacheResidency::Count(path, resident, pages);
        // Expects 1024 pages, which takes a page to be as large as a block; the limits below are
        // read against that number.
        ASSERT_EQ(pages, kBytes / kBlock);
        if (uncached)
        {
            // Two pages of 1024 may stay, against the more than 512 demanded of the cached way.
            EXPECT_LE(resident, 2u) << "of " << pages;
        }
        else
        {
            EXPECT_GT(resident, pages / 2) << "the cached path keeps what it wrote, as the comparison needs";
        }
    }
}

namespace
{
// An uncached file on a file system that refuses direct transfers, whatever the test folder's does.
class DirectRefusingFile : public EKVUncachedFile
{
public:
    EKVStatus Create(const std::string& path, bool uncached) override
    {
        const EKVStatus status = EKVUncachedFile::Create(path, uncached);
        if (EKVSucceeded(status))
        {
            // Set after the base class has opened the file and before the caller can write, so
            // that no write of this file goes out directly. A failed Create returns its status
            // untouched.
            RefuseDirect();
        }
        return status;
    }
};
} // namespace

TEST(EKVUncachedFileTest, WhereDirectTransfersAreRefusedThePlainWayWritesTheSameFilesAndLeavesTheCache)
{
    EKVTestDirectory directory;
    EKVBuffer memory;
    constexpr uint64_t kBytes = 256 * kBlock;
    ASSERT_EQ(memory.AllocateBuffer(kBytes, kBlock), 2);
    const std::vector<uint8_t> pattern = EKVTestPattern(kBytes, 13);
    std::memcpy(memory.GetBuffer(), pattern.data(), pattern.size());
    const auto* base = static_cast<const uint8_t*>(memory.GetBuffer());
    const WriteCase cases[] = {
        {"whole blocks", {{0, 200 * kBlock}}},
        {"a head, then blocks and a tail", {{0, 8}, {8, 100 * kBlock + 100}}},
        {"memory that does not match", {{0, 8}, {16, 60 * kBlock + 1}}},
    };
    for (const WriteCase& c : cases)
    {
        const std::string path = directory.File(c.what);
        DirectRefusingFile file;
        ASSERT_EQ(file.Create(path, true), 2) << c.what;
        for (const auto& [offset, count] : c.writes)
        {
            EXPECT_TRUE(file.Write(base + offset, count)) << c.what;
        }
        // Shows that the fallback was really in force; otherwise the content check could pass on
        // direct writes alone.
        EXPECT_TRUE(file.DirectRefused());
        EXPECT_EQ(file.Close(), 2) << c.what;
        // Falling back is not a failure: the refusal must leave no error behind, even after Close.
        EXPECT_EQ(file.LastError(), 0) << c.what;
        if (PageCacheResidency::CanBypass(directory.Path()))
        {
            // Written back and dropped when the file closed (before the file is read back here).
            size_t resident = 0;
            size_t pages = 0;
            PageCacheResidency::Count(path, resident, pages);
            EXPECT_EQ(resident, 0u) << c.what << ": of " << pages << " pages";
        }
        EXPECT_EQ(EKVTestFile::Content(path), Expected(pattern, c)) << c.what;
    }
}

TEST(EKVUncachedFileTest, AFailureSaysTheSystemsReasonOnEitherWay)
{
    EKVTestDirectory directory;
    EKVBuffer memory;
    ASSERT_EQ(memory.AllocateBuffer(8 * kBlock, kBlock), 2);
    std::memset(memory.GetBuffer(), 0x33, 8 * kBlock);
    {
        EKVUncachedFile file;
        EXPECT_EQ(file.Create(directory.File("missing/f"), true), -2);
        // The reason must be readable although no file was ever opened.
        EXPECT_EQ(file.LastError(), ENOENT);
    }
    for (const bool refused : {false, true})
    {
        // Both kinds are used through the base class; Create is virtual, so the refusing kind
        // still sets its refusal here.
        std::unique_ptr<EKVUncachedFile> file =
            refused ? std::make_unique<DirectRefusingFile>() : std::make_unique<EKVUncachedFile>();
        const std::string path = directory.File(refused ? "plain" : "direct");
        ASSERT_EQ(file->Create(path, true), 2);
        {
            // Eight blocks are written under a cap of two, so the write must report failure even
            // though its beginning fits. The inner braces end the cap before the error is checked
            // and the file closed, keeping it away from the rest of the test.
            const FileSizeLimit cap(2 * kBlock);
            EXPECT_FALSE(file->Write(memory.GetBuffer(), 8 * kBlock)) << (refused ? "plain" : "direct");
        }
        // Read before Close, so the reason can only come from the write.
        EXPECT_EQ(file->LastError(), EFBIG) << (refused ? "plain" : "direct");
        // The status is left unchecked: after a failed write this test expects nothing particular
        // of Close.
        file->Close();
    }
}
