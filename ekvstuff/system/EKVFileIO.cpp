#include "ekvstuff/system/EKVFileIO.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// Files opened without caching (property 4). Linux has no per-file switch that keeps a file out of the
// page cache, so two Linux means stand in for it:
// - O_DIRECT: in descriptor mode a read or write whose buffer address, length and file offset are all
//   multiples of kDirectAlignment is done with O_DIRECT, set on the descriptor for that one transfer
//   and cleared afterwards; the data then bypass the cache.
// - Every other transfer of such a file (stream mode, unaligned transfers, and file systems that refuse
//   O_DIRECT, which are then not asked again for that file) goes through the cache as one plain transfer,
//   with no wait for the disk. When the file closes, what went through the cache is written back
//   (sync_file_range) and dropped from it (posix_fadvise(POSIX_FADV_DONTNEED)); a write-back that fails
//   fails the close. Reads only drop what they brought in.

namespace
{
constexpr uint64_t kDirectAlignment = 4096;
constexpr size_t kMaxResolvedPath = 1024;

// The creation flags, tested in this order; the first row whose bits are all set gives the mode.
struct OpenMode
{
    int32_t bits;
    const char* mode;
};

constexpr OpenMode kOpenModes[] = {
    {8, "r"}, {16 | 4, "w"}, {16, "w+"}, {32 | 4, "w+"}, {32 | 2, "w+"}, {32 | 1, "a+"},
};

const char* ModeOf(int32_t flags)
{
    for (const OpenMode& row : kOpenModes)
    {
        if ((flags & row.bits) == row.bits)
        {
            return row.mode;
        }
    }
    return nullptr;
}

bool IsAligned(uint64_t value)
{
    return value % kDirectAlignment == 0;
}

std::string ToUpper(const std::string& text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The directory's entries in alphabetical order, "." and ".." included; false when it cannot be read.
bool ListEntries(const std::string& directory, std::vector<std::string>& names)
{
    struct dirent** entries = nullptr;
    const int count = scandir(directory.c_str(), &entries, nullptr, alphasort);
    if (count < 0)
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        names.emplace_back(entries[i]->d_name);
        std::free(entries[i]);
    }
    std::free(entries);
    return true;
}

bool IsDotEntry(const std::string& name)
{
    return name == "." || name == "..";
}
} // namespace

EKVFileIO::~EKVFileIO()
{
    if (mpFile != nullptr)
    {
        Close();
    }
}

EKVStatus EKVFileIO::Open(const std::string& path, int32_t flags, int32_t properties)
{
    // A second open while a file is open would lose the first one; it is refused.
    if (mpFile != nullptr || mDescriptor != -1 || path.empty())
    {
        return EKV_STATUS_FAILED;
    }
    const char* mode = ModeOf(flags);
    if (mode == nullptr)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr)
    {
        const int error = errno;
        Failed(error);
        // The caller may read the reason where the system leaves it, too.
        errno = error;
        return EKV_STATUS_FAILED;
    }
    const int descriptor = fileno(file);
    if ((properties & EKVFileProperties_Descriptor) != 0 && descriptor == -1)
    {
        std::fclose(file);
        return EKV_STATUS_FAILED;
    }
    mpFile = file;
    mNoCache = (properties & EKVFileProperties_NoCache) != 0;
    mDirectRefused = false;
    mWrittenCached = false;
    mLastError = 0;
    if ((properties & EKVFileProperties_Descriptor) != 0)
    {
        mDescriptor = descriptor;
    }
    if (mNoCache)
    {
        // Whatever the cache already holds of an existing file goes too; a failure is of no consequence.
        posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus EKVFileIO::Close()
{
    if (mpFile == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const bool writtenBack = !mWrittenCached || WriteBackCached();
    const int result = std::fclose(mpFile);
    if (result != 0)
    {
        Failed(errno);
    }
    mpFile = nullptr;
    mDescriptor = -1;
    mNoCache = false;
    mWrittenCached = false;
    return result == 0 && writtenBack ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

uint32_t EKVFileIO::Read(void* buffer, uint32_t count)
{
    if (mpFile == nullptr || buffer == nullptr)
    {
        return 0;
    }
    if (mDescriptor != -1)
    {
        uint32_t transferred = 0;
        if (mNoCache && TransferDirect(buffer, count, false, transferred))
        {
            return transferred;
        }
        const ssize_t result = ::read(mDescriptor, buffer, count);
        if (result < 0)
        {
            Failed(errno);
        }
        if (mNoCache)
        {
            DropCache();
        }
        return result <= 0 ? 0 : static_cast<uint32_t>(result);
    }
    const size_t items = std::fread(buffer, count, 1, mpFile);
    if (mNoCache)
    {
        DropCache();
    }
    return items == 1 ? count : 0;
}

uint32_t EKVFileIO::Write(const void* bytes, uint32_t count)
{
    if (mpFile == nullptr || bytes == nullptr)
    {
        return 0;
    }
    if (mDescriptor != -1)
    {
        uint32_t transferred = 0;
        if (mNoCache && TransferDirect(const_cast<void*>(bytes), count, true, transferred))
        {
            return transferred;
        }
        const ssize_t result = ::write(mDescriptor, bytes, count);
        if (result < 0)
        {
            Failed(errno);
        }
        mWrittenCached = mWrittenCached || mNoCache;
        return result <= 0 ? 0 : static_cast<uint32_t>(result);
    }
    const size_t items = std::fwrite(bytes, count, 1, mpFile);
    if (items != 1)
    {
        Failed(errno);
    }
    mWrittenCached = mWrittenCached || mNoCache;
    return items == 1 ? count : 0;
}

uint32_t EKVFileIO::Write(const std::string& text)
{
    return Write(text.data(), static_cast<uint32_t>(text.size()));
}

// One transfer with O_DIRECT when the buffer, the length and the file offset allow it. False when the
// transfer was not made this way (not aligned, or the file system refuses O_DIRECT); the caller then
// transfers through the cache.
bool EKVFileIO::TransferDirect(void* buffer, uint32_t count, bool writing, uint32_t& transferred)
{
    if (mDirectRefused)
    {
        return false;
    }
    const off_t offset = ::lseek(mDescriptor, 0, SEEK_CUR);
    if (count == 0 || offset < 0 || !IsAligned(reinterpret_cast<uintptr_t>(buffer)) || !IsAligned(count) ||
        !IsAligned(static_cast<uint64_t>(offset)))
    {
        return false;
    }
    const int statusFlags = ::fcntl(mDescriptor, F_GETFL);
    if (statusFlags == -1 || ::fcntl(mDescriptor, F_SETFL, statusFlags | O_DIRECT) == -1)
    {
        mDirectRefused = true;
        return false;
    }
    const ssize_t result = writing ? ::write(mDescriptor, buffer, count) : ::read(mDescriptor, buffer, count);
    const int error = errno;
    ::fcntl(mDescriptor, F_SETFL, statusFlags);
    if (result < 0 && error == EINVAL)
    {
        // The file system takes no direct transfers: the file's others go the plain way at once.
        mDirectRefused = true;
        return false;
    }
    if (result < 0)
    {
        Failed(error);
    }
    transferred = result <= 0 ? 0 : static_cast<uint32_t>(result);
    return true;
}

void EKVFileIO::DropCache()
{
    posix_fadvise(fileno(mpFile), 0, 0, POSIX_FADV_DONTNEED);
}

bool EKVFileIO::WriteBackCached()
{
    const int descriptor = fileno(mpFile);
    bool ok = true;
    if (mDescriptor == -1 && std::fflush(mpFile) != 0)
    {
        Failed(errno);
        ok = false;
    }
    if (sync_file_range(descriptor, 0, 0,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) !=
        0)
    {
        Failed(errno);
        ok = false;
    }
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    return ok;
}

EKVStatus EKVFileIO::Sync()
{
    if (mpFile == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    if (mDescriptor == -1)
    {
        return EKV_STATUS_SUCCESS;
    }
    return ::fsync(mDescriptor) == 0 ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

// In descriptor mode the position is the descriptor's own, which the stream does not follow.
int64_t EKVFileIO::Tell()
{
    if (mpFile == nullptr)
    {
        return -1;
    }
    if (mDescriptor != -1)
    {
        return static_cast<int64_t>(::lseek(mDescriptor, 0, SEEK_CUR));
    }
    return static_cast<int64_t>(ftello(mpFile));
}

EKVStatus EKVFileIO::Seek(int64_t offset, EKVFileSetFlag origin)
{
    if (mpFile == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    if (origin < EKVFileSetFlag_Begin || origin > EKVFileSetFlag_End)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (mDescriptor != -1)
    {
        return ::lseek(mDescriptor, static_cast<off_t>(offset), kWhence[origin]) < 0 ? EKV_STATUS_FAILED
                                                                                     : EKV_STATUS_SUCCESS;
    }
    return fseeko(mpFile, static_cast<off_t>(offset), kWhence[origin]) != 0 ? EKV_STATUS_FAILED
                                                                            : EKV_STATUS_SUCCESS;
}

EKVStatus EKVFileIO::FileInfo(int64_t& creationTime, int64_t& modificationTime, int64_t& size)
{
    creationTime = 0;
    modificationTime = 0;
    size = 0;
    if (mpFile == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Bytes still in the stream's buffer belong to the file's size.
    if (mDescriptor == -1)
    {
        std::fflush(mpFile);
    }
    struct stat status = {};
    if (::fstat(fileno(mpFile), &status) != 0)
    {
        return EKV_STATUS_FAILED;
    }
    creationTime = static_cast<int64_t>(status.st_ctime);
    modificationTime = static_cast<int64_t>(status.st_mtime);
    size = static_cast<int64_t>(status.st_size);
    return EKV_STATUS_SUCCESS;
}

EKVStatus EKVFileIO::Delete(const std::string& path)
{
    if (path.empty())
    {
        return EKV_STATUS_FAILED;
    }
    return std::remove(path.c_str()) == 0 ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus EKVFileIO::ReadDirectory(const std::string& directory, const std::string& pattern,
                                   std::vector<std::string>& list)
{
    if (directory.empty() || pattern.empty())
    {
        return EKV_STATUS_FAILED;
    }
    std::string copy(directory);
    std::replace(copy.begin(), copy.end(), '\\', '/');
    const std::string upperPattern = ToUpper(pattern);

    char* resolved = ::realpath(copy.c_str(), nullptr);
    if (resolved == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const std::string absolute(resolved);
    std::free(resolved);
    if (absolute.size() >= kMaxResolvedPath)
    {
        return EKV_STATUS_FAILED;
    }

    std::vector<std::string> names;
    if (!ListEntries(absolute, names) || names.empty())
    {
        return EKV_STATUS_FAILED;
    }
    for (const std::string& name : names)
    {
        if (::fnmatch(upperPattern.c_str(), ToUpper(name).c_str(), FNM_PERIOD) == 0)
        {
            list.push_back(directory + "/" + name);
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus EKVFileIO::DoesDirectoryExist(const std::string& directory)
{
    if (directory.empty())
    {
        return EKV_STATUS_FAILED;
    }
    DIR* handle = ::opendir(directory.c_str());
    if (handle == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    ::closedir(handle);
    return EKV_STATUS_SUCCESS;
}

EKVStatus EKVFileIO::DoesDirectoryContain(const std::string& directory, const std::string& name)
{
    if (directory.empty() || name.empty())
    {
        return EKV_STATUS_FAILED;
    }
    std::vector<std::string> names;
    if (!ListEntries(directory, names))
    {
        return EKV_STATUS_FAILED;
    }
    for (const std::string& entry : names)
    {
        if (!IsDotEntry(entry) && ::strcasecmp(entry.c_str(), name.c_str()) == 0)
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    return EKV_STATUS_FAILED;
}

EKVStatus EKVFileIO::IsDirectoryEmpty(const std::string& directory)
{
    if (directory.empty())
    {
        return EKV_STATUS_FAILED;
    }
    std::vector<std::string> names;
    if (!ListEntries(directory, names))
    {
        return EKV_STATUS_FAILED;
    }
    return std::all_of(names.begin(), names.end(), IsDotEntry) ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}
