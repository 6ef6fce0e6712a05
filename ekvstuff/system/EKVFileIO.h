#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Properties of EKVFileIO::Open, single bits.
typedef int32_t EKVFileProperties;

enum : EKVFileProperties
{
    // The file's pages are kept out of the platform's file cache.
    EKVFileProperties_NoCache = 4,
    // Reads, writes, Sync, Tell and Seek use the raw descriptor instead of the stream.
    EKVFileProperties_Descriptor = 2,
};

// The origin of EKVFileIO::Seek.
enum EKVFileSetFlag : int32_t
{
    EKVFileSetFlag_Begin = 0,
    EKVFileSetFlag_Current = 1,
    EKVFileSetFlag_End = 2,
};

// A file opened as a buffered stream, optionally kept out of the file cache and optionally driven
// through its raw descriptor, plus a few directory operations. Not locked: one thread at a time.
//
// Creation flags of Open, evaluated in this order: 8 reads ("r"); else 16 with 4 writes ("w"); else 16
// creates or truncates for reading and writing ("w+"); else 32 with 4 or with 2 does the same; else 32
// with 1 appends ("a+"); anything else is refused with -11. The program's writers pass 17.
class EKVFileIO
{
public:
    EKVFileIO() = default;
    ~EKVFileIO();

    EKVFileIO(const EKVFileIO&) = delete;
    EKVFileIO& operator=(const EKVFileIO&) = delete;

    // -2 while a file is open, for an empty path or when the file cannot be opened; -11 for flags that
    // name no mode.
    EKVStatus Open(const std::string& path, int32_t flags, int32_t properties);
    // -2 when nothing is open or closing fails (for a file kept out of the cache, also when writing its
    // pages back failed); closed in both cases.
    EKVStatus Close();
    bool IsOpen() const { return mpFile != nullptr; }

    // In stream mode the whole count or 0; in descriptor mode what one transfer moved, 0 on failure.
    uint32_t Read(void* buffer, uint32_t count);
    uint32_t Write(const void* bytes, uint32_t count);
    uint32_t Write(const std::string& text);
    // In descriptor mode forces the file's data to the device; in stream mode nothing to do.
    EKVStatus Sync();
    // -1 when no file is open.
    int64_t Tell();
    EKVStatus Seek(int64_t offset, EKVFileSetFlag origin);
    // Status-change and modification time in seconds since 1970, and the size in bytes; all 0 on failure.
    EKVStatus FileInfo(int64_t& creationTime, int64_t& modificationTime, int64_t& size);

    static EKVStatus Delete(const std::string& path);
    // Appends "directory/name" for every entry whose name matches the shell pattern, both taken in
    // upper case; a leading period must be matched explicitly. The list is never cleared.
    static EKVStatus ReadDirectory(const std::string& directory, const std::string& pattern,
                                   std::vector<std::string>& list);
    static EKVStatus DoesDirectoryExist(const std::string& directory);
    // 2 when the directory holds an entry of that name, compared without regard to case as
    // ReadDirectory matches; -2 otherwise, also when either argument is empty.
    static EKVStatus DoesDirectoryContain(const std::string& directory, const std::string& name);
    // 2 when the directory can be read and holds no entry besides "." and ".."; -2 otherwise.
    static EKVStatus IsDirectoryEmpty(const std::string& directory);

    // The system's error number of the last transfer, write-back or close that failed; 0 when none has
    // since the file was opened.
    int LastError() const { return mLastError; }
    // Whether the open file's file system refused a direct transfer: the file's further transfers then go
    // through the cache without trying again. RefuseDirect makes it so, as a file system that refuses them
    // would.
    bool DirectRefused() const { return mDirectRefused; }
    void RefuseDirect() { mDirectRefused = true; }

private:
    bool TransferDirect(void* buffer, uint32_t count, bool writing, uint32_t& transferred);
    void DropCache();
    // Writes the pages that went through the cache back to the disk and drops them; false, with the
    // system's reason kept, when that failed.
    bool WriteBackCached();
    void Failed(int error) { mLastError = error != 0 ? error : EIO; }

    FILE* mpFile = nullptr;
    int mDescriptor = -1;
    bool mNoCache = false;
    bool mDirectRefused = false;
    // Whether bytes of a file kept out of the cache went through it, to be written back when it closes.
    bool mWrittenCached = false;
    int mLastError = 0;
};
