#pragma once

#include "ekvstuff/common/EKVBuffer.h"
#include "ekvstuff/system/EKVUncachedFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The seconds of frames between the frame ring and the disk. A clip writer makes a frame file's bytes in
// memory taken from here and hands them over; the slot goes back to the device at once, and a thread of
// the buffer's own writes the files in the order they came, past the page cache where the file system
// allows it. A disk that stops for a moment then costs no frames as long as the buffer has room: it holds
// what the ring's 16 slots cannot. Its memory is taken and touched once, by Setup, and never grows; when it
// is full, Reserve waits, as the writer waited for the disk before.
//
// Every file and every other piece of work carries the clip it belongs to, so that what fails when the
// clip has long ended is reported as that clip's. Work handed over with Queue (a clip's description, its
// audio's completion) runs on the drain thread after every file queued before it, so that nothing claims
// a clip complete before its frames are on the disk.
//
// One thread hands files over; the drain thread writes them. The destructor writes what is still held.
class VLK4WriteBehindBuffer
{
public:
    static constexpr uint64_t kBlockBytes = EKVUncachedFile::kBlockBytes;
    // Told of a file the drain could not write: the clip, the path, whether the file could be created at
    // all, and the system's error number. The file is removed.
    using FailureReport =
        std::function<void(uint32_t clip, const std::string& path, bool created, int error)>;

    // The files are written through the file layer given, or through an uncached file.
    explicit VLK4WriteBehindBuffer(std::unique_ptr<EKVUncachedFile> fileLayer = nullptr);
    ~VLK4WriteBehindBuffer();

    VLK4WriteBehindBuffer(const VLK4WriteBehindBuffer&) = delete;
    VLK4WriteBehindBuffer& operator=(const VLK4WriteBehindBuffer&) = delete;

    // Takes capacity bytes (rounded up to whole blocks), touches them and starts the drain; false when
    // the memory could not be had. Once only.
    bool Setup(uint64_t capacity);
    bool IsSetUp() const { return mMemory.GetBuffer() != nullptr; }
    uint64_t Capacity() const { return mCapacity; }
    // Set before the first file.
    void SetFailureReport(FailureReport report);

    // Block-aligned room for one file of at most that many bytes. Waits while the buffer is full, in
    // 100 ms steps that re-check the abort flag; null when it is set, when the file could never fit, or
    // when a reservation is already open. Then Commit or Cancel.
    uint8_t* Reserve(uint64_t bytes, const std::atomic<bool>* abort);
    // Queues the reserved room's first length bytes as the file at path, of that clip.
    void Commit(uint32_t clip, const std::string& path, uint64_t length);
    void Cancel();
    // Queues work that the drain runs after the files queued before it.
    void Queue(uint32_t clip, std::function<void()> work);

    // Bytes of files handed over and not yet on the disk.
    uint64_t HeldBytes() const { return mHeldBytes.load(); }
    // Waits until everything handed over has been written and done.
    void WaitDrained();

private:
    struct Item
    {
        uint32_t clip;
        std::string path;
        uint64_t offset;
        uint64_t length;
        // The room the item takes in the buffer, the unused end before it when it wrapped included.
        uint64_t span;
        std::function<void()> work;
    };

    void Drain();
    void WriteFile(const Item& item);
    // Whether a file of that many bytes fits now; where, and the end it leaves unused before it.
    bool FindRoom(uint64_t bytes, uint64_t& offset, uint64_t& skipped) const;

    std::unique_ptr<EKVUncachedFile> mFile;
    FailureReport mFailureReport;
    EKVBuffer mMemory;
    uint64_t mCapacity = 0;

    std::mutex mLock;
    std::condition_variable mChanged;
    std::deque<Item> mItems;
    // The room in use runs from mFirst (the oldest item) to mNext (where the next one goes), wrapping.
    uint64_t mFirst = 0;
    uint64_t mNext = 0;
    uint64_t mUsed = 0;
    bool mReserved = false;
    uint64_t mReservedOffset = 0;
    uint64_t mReservedSkipped = 0;
    bool mEnding = false;
    std::atomic<uint64_t> mHeldBytes{0};
    std::thread mDrain;
};
