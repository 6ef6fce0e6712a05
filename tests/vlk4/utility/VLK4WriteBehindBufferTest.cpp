/*
 * Runs a write-behind buffer against real files in a test directory, through a disk layer that a
 * test can stop, make fail or make refuse direct transfers. Data goes in by reserving room,
 * filling it and committing it under a path, and work queued for a clip runs behind the files
 * committed before it. The tests then wait until the buffer is drained and compare file contents,
 * logged disk events and reported failures with what was handed over. Closing the disk first is
 * what makes a held or full state certain rather than a matter of timing.
 */
#include "vlk4/utility/VLK4WriteBehindBuffer.h"

#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestFile.h"
#include "tests/ekvstuff/EKVTestPattern.h"
#include "tests/ekvstuff/FileSizeLimit.h"
#include "tests/ekvstuff/PageCacheResidency.h"
#include "tests/vlk4/utility/GatedFileLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
// Lengths are given as blocks plus or minus a few bytes, so files end both on and off a block
// boundary.
constexpr uint64_t kBlock = VLK4WriteBehindBuffer::kBlockBytes;

std::string Bytes(const std::vector<uint8_t>& pattern)
{
    // The length is passed explicitly, so a zero byte in the pattern does not cut the string
    // short.
    return std::string(reinterpret_cast<const char*>(pattern.data()), pattern.size());
}

class VLK4WriteBehindBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDisk = std::make_shared<GatedDisk>();
        // Setup is left to each test, which picks its own capacity; the last one depends on it not
        // having been called.
        mBuffer = std::make_unique<VLK4WriteBehindBuffer>(std::make_unique<GatedFile>(mDisk));
        mBuffer->SetFailureReport(
            [this](uint32_t clip, const std::string& path, bool created, int error)
            {
                // Reports may arrive on a thread other than the test's, so mFailures is touched
                // only under mLock.
                std::lock_guard<std::mutex> hold(mLock);
                mFailures.emplace_back(clip, path.substr(path.find_last_of('/') + 1), created, error);
            });
    }

    // Hands over a file of that name and length, of a pattern of its own; its bytes.
    std::string HandOver(uint32_t clip, const std::string& name, uint64_t length)
    {
        // The clip is mixed into the seed, so files of equal length from different clips differ
        // and stale bytes would show up.
        const std::vector<uint8_t> pattern = EKVTestPattern(length, static_cast<uint32_t>(length) ^ clip);
        // With no stop flag this waits while the buffer is full. A test that has closed the disk
        // must therefore hand over no more than fits, or it hangs.
        uint8_t* room = mBuffer->Reserve(length, nullptr);
        EXPECT_NE(room, nullptr) << name;
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // above and the copy into null is skipped here.
        if (room == nullptr)
        {
            return std::string();
        }
        // The bytes must be in place before Commit, since from then on the disk side may read
        // them.
        std::memcpy(room, pattern.data(), length);
        mBuffer->Commit(clip, mDirectory.File(name), length);
        return Bytes(pattern);
    }

    std::vector<std::tuple<uint32_t, std::string, bool, int>> Failures()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mFailures;
    }

    EKVTestDirectory mDirectory;
    // Shared with the GatedFile that the buffer owns, so a test can steer the disk and still read
    // its events after the buffer is gone.
    std::shared_ptr<GatedDisk> mDisk;
    std::unique_ptr<VLK4WriteBehindBuffer> mBuffer;
    std::mutex mLock;
    std::vector<std::tuple<uint32_t, std::string, bool, int>> mFailures;
};
} // namespace

TEST_F(VLK4WriteBehindBufferTest, FilesReachTheDiskInTheOrderHandedOverAndAClipEndsBehindItsFiles)
{
    ASSERT_TRUE(mBuffer->Setup(16 * kBlock));
    mDisk->Close();
    const std::string first = HandOver(1, "a", 3 * kBlock + 100);
    // From here the disk is known to be stuck on "a", so what follows piles up behind it and the
    // held count is exact.
    ASSERT_TRUE(mDisk->WaitUntilStopped());
    const std::string second = HandOver(1, "b", 7);
    const std::string third = HandOver(1, "c", 2 * kBlock);
    mBuffer->Queue(1, [this] { mDisk->Log("clip 1 ends"); });
    // Held while the disk stands: every byte of the three files.
    EXPECT_EQ(mBuffer->HeldBytes(), 5 * kBlock + 107);

    mDisk->Open();
    mBuffer->WaitDrained();
    EXPECT_EQ(mDisk->Events(), (std::vector<std::string>{"create a", "close a", "create b", "close b",
                                                         "create c", "close c", "clip 1 ends"}));
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("a")), first);
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("b")), second);
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("c")), third);
    EXPECT_EQ(mBuffer->HeldBytes(), 0u);
    EXPECT_TRUE(Failures().empty());
}

TEST_F(VLK4WriteBehindBufferTest, AFullBufferWaitsForTheDiskAndReusesNoRoomBeforeItsFileIsWritten)
{
    // Room for two files of two blocks.
    ASSERT_TRUE(mBuffer->Setup(4 * kBlock));
    mDisk->Close();
    const std::string first = HandOver(1, "a", 2 * kBlock);
    ASSERT_TRUE(mDisk->WaitUntilStopped());
    // Two and two blocks take all 4, and nothing is released while the disk is closed.
    const std::string second = HandOver(1, "b", 2 * kBlock);

    // Full: a writer told to give up gets no room rather than waiting.
    const std::atomic<bool> stop{true};
    EXPECT_EQ(mBuffer->Reserve(kBlock, &stop), nullptr);
    // A file larger than the buffer never fits.
    EXPECT_EQ(mBuffer->Reserve(5 * kBlock, nullptr), nullptr);

    // One that waits gets its room once the disk has taken the first file.
    uint8_t* room = nullptr;
    std::thread writer([&] { room = mBuffer->Reserve(2 * kBlock, nullptr); });
    mDisk->Open();
    // Joining comes before the assertion, which may leave the test early, and also makes the
    // thread's write to room visible here.
    writer.join();
    ASSERT_NE(room, nullptr);
    const std::vector<uint8_t> pattern = EKVTestPattern(2 * kBlock, 99);
    std::memcpy(room, pattern.data(), pattern.size());
    mBuffer->Commit(2, mDirectory.File("c"), pattern.size());
    mBuffer->WaitDrained();
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("a")), first);
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("b")), second);
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("c")), Bytes(pattern));
}

TEST_F(VLK4WriteBehindBufferTest, FilesOfEverySizeWrapRoundTheBufferWhole)
{
    ASSERT_TRUE(mBuffer->Setup(8 * kBlock));
    // One round is 25 blocks and 8 bytes, over three times the capacity, so room is reused many
    // times. The 8-block file fits only once everything before it has been written.
    const uint64_t lengths[] = {kBlock,     3 * kBlock + 1, 5, 2 * kBlock - 1, 8 * kBlock,
                                4 * kBlock, 7 * kBlock + 3};
    std::vector<std::pair<std::string, std::string>> files;
    for (int round = 0; round < 6; ++round)
    {
        for (uint64_t length : lengths)
        {
            const std::string name = "f" + std::to_string(files.size());
            files.emplace_back(name, HandOver(static_cast<uint32_t>(round + 1), name, length));
        }
    }
    mBuffer->WaitDrained();
    for (const auto& [name, bytes] : files)
    {
        EXPECT_EQ(EKVTestFile::Content(mDirectory.File(name)), bytes) << name;
    }
    EXPECT_TRUE(Failures().empty());
}

TEST_F(VLK4WriteBehindBufferTest, AFileThatFailsIsReportedAsItsClipsWithTheReasonAndRemoved)
{
    ASSERT_TRUE(mBuffer->Setup(16 * kBlock));
    mDisk->FailToCreate("a");
    HandOver(7, "a", kBlock);
    // Draining after each file keeps the order of the two reports fixed.
    mBuffer->WaitDrained();
    {
        // Writing beyond the limit fails: the file is cut, so it goes.
        const FileSizeLimit limit(kBlock);
        HandOver(8, "b", 3 * kBlock);
        // The write has to happen while the limit is still in force, so the drain belongs inside
        // this scope.
        mBuffer->WaitDrained();
    }
    // At one byte over the former limit, this file also shows that the limit is lifted and that
    // earlier failures do not stop later files.
    const std::string third = HandOver(9, "c", kBlock + 1);
    mBuffer->WaitDrained();

    EXPECT_EQ(Failures(), (std::vector<std::tuple<uint32_t, std::string, bool, int>>{{7, "a", false, ENOENT},
                                                                                     {8, "b", true, EFBIG}}));
    EXPECT_FALSE(EKVTestFile::Exists(mDirectory.File("a")));
    EXPECT_FALSE(EKVTestFile::Exists(mDirectory.File("b")));
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("c")), third);
}

TEST_F(VLK4WriteBehindBufferTest, WhereDirectTransfersAreRefusedTheFilesAreTheSameAndLeaveTheCache)
{
    mDisk->RefuseDirect(true);
    ASSERT_TRUE(mBuffer->Setup(64 * kBlock));
    const std::string first = HandOver(1, "a", 20 * kBlock + 123);
    const std::string second = HandOver(1, "b", 9);
    mBuffer->WaitDrained();
    // One refusal for each of the two files.
    EXPECT_EQ(mDisk->Refused(), 2);
    if (PageCacheResidency::CanBypass(mDirectory.Path()))
    {
        size_t resident = 0;
        size_t pages = 0;
        // Residency is counted before the contents are compared, because reading the file would
        // bring its pages back into the cache.
        PageCacheResidency::Count(mDirectory.File("a"), resident, pages);
        EXPECT_EQ(resident, 0u) << "of " << pages << " pages";
    }
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("a")), first);
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("b")), second);
    EXPECT_TRUE(Failures().empty());
}

TEST_F(VLK4WriteBehindBufferTest, WhatItHoldsWhenItGoesIsWrittenAndItsClipsEnded)
{
    ASSERT_TRUE(mBuffer->Setup(16 * kBlock));
    mDisk->Close();
    const std::string first = HandOver(1, "a", 2 * kBlock);
    ASSERT_TRUE(mDisk->WaitUntilStopped());
    const std::string second = HandOver(1, "b", kBlock + 5);
    mBuffer->Queue(1, [this] { mDisk->Log("clip 1 ends"); });
    // Destroying the buffer waits for the disk, so the disk is opened from another thread; with it
    // closed, reset() would not return.
    std::thread disk([this] { mDisk->Open(); });
    mBuffer.reset();
    disk.join();
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("a")), first);
    EXPECT_EQ(EKVTestFile::Content(mDirectory.File("b")), second);
    EXPECT_EQ(mDisk->Events().back(), "clip 1 ends");
}

TEST_F(VLK4WriteBehindBufferTest, WithoutItsMemoryItHoldsNothingAndWorkRunsAtOnce)
{
    EXPECT_EQ(mBuffer->Reserve(kBlock, nullptr), nullptr);
    bool ran = false;
    mBuffer->Queue(1, [&] { ran = true; });
    // The flag is a plain bool read right after Queue, so the work must have run before Queue
    // returned.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(mBuffer->Setup(0));
}
