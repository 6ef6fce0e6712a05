/*
 * Exercises file access through one wrapper with two back ends, a stream and a descriptor chosen
 * by the properties argument, along with static helpers for deleting files and questioning
 * directories. Most tests write through the wrapper in a temporary directory and read the result
 * back by separate means, so that buffering or truncation shows in the content on disk. The last
 * test also asks the kernel which pages of a file are cached, to check that uncached access leaves
 * none. Statuses are compared as plain numbers: 2 for success, -2 for a failed operation and -11
 * for arguments that are refused.
 */
#include "ekvstuff/system/EKVFileIO.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void Put(const std::string& path, const std::string& content)
{
    // The stream is closed when it goes out of scope, so the content is in the file by the time
    // the function returns.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// How many of the file's pages the page cache holds.
size_t ResidentPages(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    if (descriptor < 0)
    {
        ADD_FAILURE() << "cannot open " << path;
        return 0;
    }
    struct stat status = {};
    ::fstat(descriptor, &status);
    const size_t size = static_cast<size_t>(status.st_size);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // Mapping alone does not read the pages in, so the count is not disturbed by taking it. The
    // mapping outlives the descriptor, which can be closed at once. A zero length makes mmap fail,
    // so an empty file is reported as a failure here.
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
    ::close(descriptor);
    if (map == MAP_FAILED)
    {
        ADD_FAILURE() << "cannot map " << path;
        return 0;
    }
    // mincore fills one byte per page, so the size is rounded up: with 4096-byte pages, 5000 bytes
    // need (5000 + 4095) / 4096 = 2 entries.
    std::vector<unsigned char> resident((size + page - 1) / page);
    ::mincore(map, size, resident.data());
    ::munmap(map, size);
    size_t count = 0;
    for (unsigned char flags : resident)
    {
        // Only the lowest bit says whether the page is resident; the others carry no defined
        // meaning.
        count += flags & 1;
    }
    return count;
}
} // namespace

TEST(EKVFileIO, WritersFlagsCreateOrTruncate)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("frame.RMF");
    EKVFileIO file;
    // 17 is 16 | 1: it creates the file when absent and, as the second half shows, empties one
    // that exists.
    ASSERT_EQ(file.Open(path, 17, 1), 2);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Close(), 2);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(EKVTestFile::Content(path), "");

    Put(path, "old content");
    ASSERT_EQ(file.Open(path, 17, 1), 2);
    EXPECT_EQ(file.Write(std::string("new")), 3u);
    EXPECT_EQ(file.Close(), 2);
    EXPECT_EQ(EKVTestFile::Content(path), "new");
}

TEST(EKVFileIO, CreationFlagsChooseTheMode)
{
    struct Case
    {
        int32_t flags;
        EKVStatus status;
        bool writes;       // "XY" is accepted
        bool reads;        // the old content can be read from the start
        const char* after; // content after the write attempt
    };
    // Flag 8 reads and refuses writes, even together with 16. Flag 16, and 32 with 2 or 4, empty
    // the file, while 32 | 1 keeps the old content. The combinations expected to give -11 must be
    // turned down before the file is touched, so its content stays "abc".
    const Case cases[] = {
        {8, 2, false, true, "abc"},         {8 | 16, 2, false, true, "abc"},   {16 | 4, 2, true, false, "XY"},
        {16, 2, true, false, "XY"},         {16 | 1, 2, true, false, "XY"},    {32 | 4, 2, true, false, "XY"},
        {32 | 2, 2, true, false, "XY"},     {32 | 1, 2, true, true, "abcXY"},  {0, -11, false, false, "abc"},
        {1, -11, false, false, "abc"},      {2 | 4, -11, false, false, "abc"}, {32, -11, false, false, "abc"},
        {64 | 1, -11, false, false, "abc"},
    };
    for (const Case& c : cases)
    {
        EKVTestDirectory directory;
        const std::string path = directory.File("file");
        Put(path, "abc");
        EKVFileIO file;
        ASSERT_EQ(file.Open(path, c.flags, 1), c.status) << c.flags;
        if (c.status != 2)
        {
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(EKVTestFile::Content(path), "abc") << c.flags;
            continue;
        }
        char buffer[3] = {};
        // This comes before any seek, so it reads from the start of the file. In the modes that
        // truncate there is nothing left to read, and the result cannot be 3.
        EXPECT_EQ(file.Read(buffer, 3) == 3, c.reads) << c.flags;
        if (c.reads)
        {
            EXPECT_EQ(std::string(buffer, 3), "abc") << c.flags;
        }
        // With 32 | 1 the old three bytes are still there, so writing at the end gives "abcXY"
        // rather than overwriting them.
        file.Seek(0, EKVFileSetFlag_End);
        // Close counts towards the result because buffered bytes may fail to reach the file only
        // then. When Write is refused, && skips this Close, which is why another one follows;
        // after a successful Close that second call merely fails.
        EXPECT_EQ(file.Write("XY", 2) == 2 && file.Close() == 2, c.writes) << c.flags;
        file.Close();
        EXPECT_EQ(EKVTestFile::Content(path), c.after) << c.flags;
    }
}

TEST(EKVFileIO, PathProblems)
{
    EKVTestDirectory directory;
    EKVFileIO file;
    EXPECT_EQ(file.Open("", 17, 1), -2);
    // Creating a file does not create its parent directory. The next case fails for another
    // reason: flag 8 does not create the file itself.
    EXPECT_EQ(file.Open(directory.File("missing/file"), 17, 1), -2);
    EXPECT_EQ(file.Open(directory.File("missing"), 8, 1), -2);
    EXPECT_FALSE(file.IsOpen());
}

TEST(EKVFileIO, SecondOpenIsRefusedAndTheFirstFileKept)
{
    EKVTestDirectory directory;
    const std::string first = directory.File("first");
    const std::string second = directory.File("second");
    // Properties 1 and 2 select the stream and the descriptor, which must behave alike here.
    for (int32_t properties : {1, 2})
    {
        EKVFileIO file;
        ASSERT_EQ(file.Open(first, 17, properties), 2);
        EXPECT_EQ(file.Write("one", 3), 3u);
        // The refusal has to come before the second path is opened, since flags 17 would otherwise
        // create it. The write that follows still lands in the first file, giving "onetwo".
        EXPECT_EQ(file.Open(second, 17, properties), -2);
        EXPECT_FALSE(EKVTestFile::Exists(second));
        EXPECT_EQ(file.Write("two", 3), 3u);
        EXPECT_EQ(file.Close(), 2);
        EXPECT_EQ(file.Close(), -2);
        EXPECT_EQ(EKVTestFile::Content(first), "onetwo");
    }
}

TEST(EKVFileIO, ShortReadIsAllOrNothingOnTheStreamOnly)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("hundred");
    Put(path, std::string(100, 'h'));
    char buffer[100];

    EKVFileIO stream;
    ASSERT_EQ(stream.Open(path, 8, 1), 2);
    // From position 60 only 40 of the 100 requested bytes remain. The stream then reports 0, while
    // the descriptor reports the 40 it got, so a caller that accepts partial reads needs the
    // descriptor.
    ASSERT_EQ(stream.Seek(60, EKVFileSetFlag_Begin), 2);
    EXPECT_EQ(stream.Read(buffer, 100), 0u);
    EXPECT_EQ(stream.Close(), 2);

    EKVFileIO descriptor;
    ASSERT_EQ(descriptor.Open(path, 8, 2), 2);
    ASSERT_EQ(descriptor.Seek(60, EKVFileSetFlag_Begin), 2);
    EXPECT_EQ(descriptor.Read(buffer, 100), 40u);
    EXPECT_EQ(descriptor.Read(buffer, 100), 0u) << "end of file";
    EXPECT_EQ(descriptor.Close(), 2);
}

TEST(EKVFileIO, SeekAndTell)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("positions");
    EKVFileIO file;
    // Without an open file each call has its own failure value: -1 from Tell, -2 from Seek, and 0
    // bytes from Read and Write.
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Seek(0, EKVFileSetFlag_Begin), -2);
    EXPECT_EQ(file.Read(nullptr, 0), 0u);
    EXPECT_EQ(file.Write("x", 1), 0u);

    for (int32_t properties : {1, 2})
    {
        ASSERT_EQ(file.Open(path, 17, properties), 2);
        EXPECT_EQ(file.Write("0123456789", 10), 10u);
        EXPECT_EQ(file.Tell(), 10);
        // An unknown origin is a bad argument (-11), whereas a position before the start of the
        // file is a failed seek (-2).
        EXPECT_EQ(file.Seek(0, static_cast<EKVFileSetFlag>(3)), -11);
        EXPECT_EQ(file.Seek(-1, EKVFileSetFlag_Begin), -2);
        EXPECT_EQ(file.Seek(4, EKVFileSetFlag_Begin), 2);
        // Relative to the current position: 4 + 2 = 6, where the digit is also '6'. The seek from
        // the end then gives 10 - 1 = 9.
        EXPECT_EQ(file.Seek(2, EKVFileSetFlag_Current), 2);
        EXPECT_EQ(file.Tell(), 6);
        char c = 0;
        EXPECT_EQ(file.Read(&c, 1), 1u);
        EXPECT_EQ(c, '6');
        EXPECT_EQ(file.Seek(-1, EKVFileSetFlag_End), 2);
        EXPECT_EQ(file.Tell(), 9);
        EXPECT_EQ(file.Sync(), 2);
        EXPECT_EQ(file.Close(), 2);
    }
    EXPECT_EQ(file.Sync(), -2);
}

TEST(EKVFileIO, FileInfoCountsBufferedBytes)
{
    EKVTestDirectory directory;
    EKVFileIO file;
    // Start at 1 so that the zeros written by the failing call can be told from untouched values.
    int64_t created = 1;
    int64_t modified = 1;
    int64_t size = 1;
    EXPECT_EQ(file.FileInfo(created, modified, size), -2);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(size, 0);

    ASSERT_EQ(file.Open(directory.File("info"), 17, 1), 2);
    EXPECT_EQ(file.Write("0123456789", 10), 10u);
    EXPECT_EQ(file.FileInfo(created, modified, size), 2);
    // Neither Sync nor Close has run yet, so a size taken from the file alone could miss bytes the
    // stream still holds.
    EXPECT_EQ(size, 10);
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // A few seconds of slack, since the file's times and this clock reading are taken at different
    // moments.
    EXPECT_NEAR(static_cast<double>(modified), static_cast<double>(now), 5.0);
    EXPECT_NEAR(static_cast<double>(created), static_cast<double>(now), 5.0);
}

TEST(EKVFileIO, DestructorClosesAndFlushes)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("flushed");
    {
        // The object leaves this scope without a Close, so the content read below can only be
        // complete if its destructor finished the writing.
        EKVFileIO file;
        ASSERT_EQ(file.Open(path, 17, 1), 2);
        EXPECT_EQ(file.Write("kept", 4), 4u);
    }
    EXPECT_EQ(EKVTestFile::Content(path), "kept");
}

TEST(EKVFileIO, Delete)
{
    EKVTestDirectory directory;
    const std::string path = directory.File("doomed");
    Put(path, "x");
    EXPECT_EQ(EKVFileIO::Delete(""), -2);
    EXPECT_EQ(EKVFileIO::Delete(directory.File("absent")), -2);
    EXPECT_EQ(EKVFileIO::Delete(path), 2);
    EXPECT_FALSE(EKVTestFile::Exists(path));
}

TEST(EKVFileIO, ReadDirectoryMatchesWithoutCaseAndSkipsHiddenEntries)
{
    EKVTestDirectory directory;
    for (const char* name : {"b.wav", "A.WAV", ".hidden.wav", "c.txt", "d.wave"})
    {
        Put(directory.File(name), "");
    }
    // The list is not emptied first: matches are added behind what it holds. They come out as
    // A.WAV, then b.wav, although b.wav was created first. The pattern must cover the whole name,
    // which leaves out d.wave.
    std::vector<std::string> list = {"earlier"};
    ASSERT_EQ(EKVFileIO::ReadDirectory(directory.Path(), "*.wav", list), 2);
    const std::vector<std::string> expected = {"earlier", directory.File("A.WAV"), directory.File("b.wav")};
    EXPECT_EQ(list, expected);

    // Backslashes name the same directory; the entries carry the text as it was given.
    std::string backslashed = directory.Path();
    // The first slash is kept, so the path remains absolute.
    std::replace(backslashed.begin() + 1, backslashed.end(), '/', '\\');
    std::vector<std::string> other;
    ASSERT_EQ(EKVFileIO::ReadDirectory(backslashed, "*.TXT", other), 2);
    EXPECT_EQ(other, std::vector<std::string>{backslashed + "/c.txt"});

    // One list passes through four failing calls, and none of them may add to it.
    std::vector<std::string> untouched;
    EXPECT_EQ(EKVFileIO::ReadDirectory("", "*", untouched), -2);
    EXPECT_EQ(EKVFileIO::ReadDirectory(directory.Path(), "", untouched), -2);
    EXPECT_EQ(EKVFileIO::ReadDirectory(directory.File("absent"), "*", untouched), -2);
    EXPECT_EQ(EKVFileIO::ReadDirectory(directory.File("c.txt"), "*", untouched), -2);
    EXPECT_TRUE(untouched.empty());
}

TEST(EKVFileIO, DirectoryQuestions)
{
    EKVTestDirectory directory;
    const std::string sub = directory.File("sub");
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    Put(directory.File("file"), "");

    EXPECT_EQ(EKVFileIO::DoesDirectoryExist(directory.Path()), 2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryExist(directory.File("file")), -2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryExist(directory.File("absent")), -2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryExist(""), -2);

    EXPECT_EQ(EKVFileIO::IsDirectoryEmpty(sub), 2);
    EXPECT_EQ(EKVFileIO::IsDirectoryEmpty(directory.Path()), -2);
    EXPECT_EQ(EKVFileIO::IsDirectoryEmpty(directory.File("absent")), -2);
    EXPECT_EQ(EKVFileIO::IsDirectoryEmpty(""), -2);
    // A hidden entry makes the directory non-empty, although ReadDirectory would leave such a name
    // out of its list.
    Put(sub + "/.only-hidden", "");
    EXPECT_EQ(EKVFileIO::IsDirectoryEmpty(sub), -2);

    // Names are compared without case and may belong to a subdirectory or a hidden entry. "." is
    // not counted as content, although the system lists it in every directory.
    EXPECT_EQ(EKVFileIO::DoesDirectoryContain(directory.Path(), "file"), 2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryContain(directory.Path(), "FILE"), 2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryContain(directory.Path(), "sub"), 2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryContain(directory.Path(), "absent"), -2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryContain(directory.Path(), "."), -2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryContain(sub, ".only-hidden"), 2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryContain(directory.Path(), ""), -2);
    EXPECT_EQ(EKVFileIO::DoesDirectoryContain("", "file"), -2);
}

// Files opened without caching leave nothing of themselves in the page cache, written aligned (the
// direct path), unaligned or through the stream, and their content is intact. The directory is made
// beside the tests rather than under /tmp, which may be a memory file system that caches everything.
TEST(EKVFileIO, FilesOpenedWithoutCachingLeaveNoPagesCached)
{
    // With a null buffer and size 0, getcwd allocates the string itself, so it has to be freed
    // once the path is copied into a std::string.
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    EKVTestDirectory directory{std::string(cwd)};
    std::free(cwd);

    const uint32_t size = 1 << 20;
    void* aligned = nullptr;
    // Direct transfers need a buffer at an aligned address, which a plain vector would not
    // guarantee.
    ASSERT_EQ(::posix_memalign(&aligned, 4096, size + 1), 0);
    uint8_t* bytes = static_cast<uint8_t*>(aligned);
    for (uint32_t i = 0; i < size + 1; ++i)
    {
        // i * 7 alone repeats every 256 bytes and would make all pages equal. Adding i / 4096
        // shifts each page by one, so pages start with 0, 1, 2 and so on up to 255, and a swapped
        // or repeated page changes the content.
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    }
    const std::string expected(reinterpret_cast<const char*>(bytes), size);

    struct Case
    {
        const char* name;
        int32_t properties;
        const uint8_t* data;
        uint32_t chunk;
    };
    // The first row is the control: ordinary access must leave pages cached, or the zero counts of
    // the others mean nothing. Chunks of 65536 keep each offset aligned. Chunks of 1000 put the
    // second write at offset 1000 and end with a short one of 576 bytes.
    const Case cases[] = {
        {"cached", 1, bytes, 65536},
        {"direct", EKVFileProperties_NoCache | EKVFileProperties_Descriptor, bytes, 65536},
        {"unaligned", EKVFileProperties_NoCache | EKVFileProperties_Descriptor, bytes, 1000},
        {"stream", EKVFileProperties_NoCache, bytes, 65536},
    };
    for (const Case& c : cases)
    {
        const std::string path = directory.File(c.name);
        EKVFileIO file;
        ASSERT_EQ(file.Open(path, 17, c.properties), 2) << c.name;
        for (uint32_t done = 0; done < size;)
        {
            const uint32_t count = std::min(c.chunk, size - done);
            ASSERT_EQ(file.Write(c.data + done, count), count) << c.name << " at " << done;
            done += count;
        }
        ASSERT_EQ(file.Close(), 2) << c.name;
        // Counted before the content is compared, because reading the file back can itself bring
        // its pages into the cache.
        const size_t resident = ResidentPages(path);
        if (std::string(c.name) == "cached")
        {
            EXPECT_GT(resident, 0u) << "the file system keeps no pages cached, so this test proves nothing";
        }
        else
        {
            EXPECT_EQ(resident, 0u) << c.name;
        }
        EXPECT_TRUE(EKVTestFile::Content(path) == expected) << c.name;
    }

    // Reading without caching: aligned reads go direct, and the file's pages do not stay behind.
    const std::string path = directory.File("direct");
    EKVFileIO reader;
    ASSERT_EQ(reader.Open(path, 8, EKVFileProperties_NoCache | EKVFileProperties_Descriptor), 2);
    // Wiped so that the comparison can only succeed with bytes that Read delivered. The read-back
    // in the loop may have left pages of this file cached, and the final count expects those to be
    // gone too.
    std::fill(bytes, bytes + size, 0);
    EXPECT_EQ(reader.Read(bytes, size), size);
    EXPECT_EQ(reader.Close(), 2);
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(bytes), size) == expected);
    EXPECT_EQ(ResidentPages(path), 0u);
    std::free(aligned);
}
