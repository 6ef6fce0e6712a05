#pragma once

#include "ekvstuff/common/EKVBuffer.h"
#include "ekvstuff/system/EKVFileIO.h"
#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>
#include <string>

// A file whose bytes go to the disk without passing through the page cache, where the file system
// allows it. At the recording's rates, copying every frame into the cache costs the writer most of its
// processor time, and the cache holds gigabytes nobody reads again. The base services' file layer, opened
// without caching in descriptor mode, moves a transfer whose memory, length and file position are all
// whole blocks straight to the disk; this file cuts each write into that part and the pieces before and
// after it, which go the plain way (and are dropped from the cache after). Memory that is not block
// aligned at a block of the file is copied into a block-aligned spare first; a writer that places its
// data to match (PlacementOf) spares that copy. The file's first block, where headers and directories go
// and are written again, is kept in memory until Close writes it whole. Where the file system refuses
// direct transfers, every piece goes the plain way in one write, and Close writes back and drops what went
// through the cache (waiting for the disk there only). Opened cached, it writes plainly: the files are the
// same byte for byte either way. One thread at a time.
//
// Create, Write and Close may be replaced, so that a writer can be shown a disk that stalls or fails.
class EKVUncachedFile
{
public:
    static constexpr uint64_t kBlockBytes = 4096;

    EKVUncachedFile() = default;
    virtual ~EKVUncachedFile();

    EKVUncachedFile(const EKVUncachedFile&) = delete;
    EKVUncachedFile& operator=(const EKVUncachedFile&) = delete;

    // Creates or truncates the file for reading and writing; -2 when it cannot be opened (errno tells
    // why) or one is open.
    virtual EKVStatus Create(const std::string& path, bool uncached);
    // -2 when nothing is open or closing failed (the first block held and the write-back included).
    virtual EKVStatus Close();
    // Whether the last Close wrote and closed the file whole.
    bool ClosedWhole() const { return mClosedWhole; }
    bool IsOpen() const { return mFile.IsOpen(); }

    // True when every byte was written at the current position, which then follows them.
    virtual bool Write(const void* bytes, uint64_t count);
    // The system's error number of the last failure (of Create too); 0 when there was none.
    int LastError() const { return mFile.LastError(); }
    // Whether the file system refused the file a direct transfer.
    bool DirectRefused() const { return mFile.DirectRefused(); }
    // Bytes read at the current position; 0 at the end or on failure.
    uint64_t Read(void* buffer, uint64_t count);
    // -1 when nothing is open.
    int64_t Tell();
    EKVStatus Seek(int64_t offset, EKVFileSetFlag origin);
    // The file's size in bytes; 0 when nothing is open.
    uint64_t Size();

    // Takes the block-aligned spare that the whole blocks of a write of that many bytes need when their
    // memory is not aligned, and touches it, so that the first such write does not pay for taking its memory
    // from the system (tens of milliseconds for a frame). False when the memory could not be had; a write
    // then still goes the plain way.
    bool PrepareSpare(uint64_t count);

    // Where in a block of memory data to be written at that file position should start, so that its
    // whole blocks go to the disk from where they are.
    static uint64_t PlacementOf(uint64_t filePosition) { return filePosition % kBlockBytes; }

protected:
    // The open file's transfers go as on a file system that refuses direct ones.
    void RefuseDirect() { mFile.RefuseDirect(); }

private:
    bool WritePlain(const uint8_t* bytes, uint64_t count);
    // Writes at the position, which lies past the first block held.
    bool WriteBlocks(const uint8_t* bytes, uint64_t count, uint64_t position);
    // Writes the first block held in memory to the file; false when that failed.
    bool WriteFirstBlock();

    EKVFileIO mFile;
    bool mUncached = false;
    // Block-aligned memory for the whole blocks of a write whose memory is not aligned; kept between files.
    EKVBuffer mSpare;
    // The file's first block while an uncached file is open, and how far into it the file reaches.
    EKVBuffer mFirstBlock;
    uint64_t mFirstBlockBytes = 0;
    bool mHoldFirstBlock = false;
    bool mClosedWhole = false;
};
