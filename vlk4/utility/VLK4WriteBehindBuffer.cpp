#include "vlk4/utility/VLK4WriteBehindBuffer.h"

#include "ekvstuff/system/EKVFileIO.h"

#include <chrono>
#include <cstring>
#include <pthread.h>

namespace
{
constexpr std::chrono::milliseconds kWaitStep{100};

uint64_t WholeBlocks(uint64_t bytes)
{
    return (bytes + VLK4WriteBehindBuffer::kBlockBytes - 1) / VLK4WriteBehindBuffer::kBlockBytes *
           VLK4WriteBehindBuffer::kBlockBytes;
}
} // namespace

VLK4WriteBehindBuffer::VLK4WriteBehindBuffer(std::unique_ptr<EKVUncachedFile> fileLayer)
    : mFile(fileLayer != nullptr ? std::move(fileLayer) : std::make_unique<EKVUncachedFile>())
{
}

VLK4WriteBehindBuffer::~VLK4WriteBehindBuffer()
{
    // What is held is the user's recording: it is written before the drain ends.
    {
        std::lock_guard<std::mutex> hold(mLock);
        mEnding = true;
    }
    mChanged.notify_all();
    if (mDrain.joinable())
    {
        mDrain.join();
    }
}

bool VLK4WriteBehindBuffer::Setup(uint64_t capacity)
{
    if (IsSetUp() || capacity == 0)
    {
        return false;
    }
    const uint64_t bytes = WholeBlocks(capacity);
    if (mMemory.AllocateBuffer(bytes, kBlockBytes) <= 0 || mMemory.GetBuffer() == nullptr)
    {
        mMemory.FreeBuffer();
        return false;
    }
    // Memory is taken from the system when it is first written: touched now, not while frames come.
    std::memset(mMemory.GetBuffer(), 0, bytes);
    mCapacity = bytes;
    mDrain = std::thread([this] { Drain(); });
    return true;
}

void VLK4WriteBehindBuffer::SetFailureReport(FailureReport report)
{
    std::lock_guard<std::mutex> hold(mLock);
    mFailureReport = std::move(report);
}

bool VLK4WriteBehindBuffer::FindRoom(uint64_t bytes, uint64_t& offset, uint64_t& skipped) const
{
    skipped = 0;
    if (mUsed == 0)
    {
        offset = 0;
        return bytes <= mCapacity;
    }
    if (mNext > mFirst)
    {
        // In use: mFirst up to mNext. Room behind it, or else at the start, leaving the end unused.
        if (mCapacity - mNext >= bytes)
        {
            offset = mNext;
            return true;
        }
        if (mFirst >= bytes)
        {
            offset = 0;
            skipped = mCapacity - mNext;
            return true;
        }
        return false;
    }
    // Wrapped: the room lies between mNext and mFirst.
    offset = mNext;
    return mFirst - mNext >= bytes;
}

uint8_t* VLK4WriteBehindBuffer::Reserve(uint64_t bytes, const std::atomic<bool>* abort)
{
    std::unique_lock<std::mutex> hold(mLock);
    const uint64_t room = WholeBlocks(bytes);
    if (!IsSetUp() || mReserved || room > mCapacity)
    {
        return nullptr;
    }
    uint64_t offset = 0;
    uint64_t skipped = 0;
    while (!FindRoom(room, offset, skipped))
    {
        if (abort != nullptr && abort->load())
        {
            return nullptr;
        }
        mChanged.wait_for(hold, kWaitStep);
    }
    mReserved = true;
    mReservedOffset = offset;
    mReservedSkipped = skipped;
    return static_cast<uint8_t*>(mMemory.GetBuffer()) + offset;
}

void VLK4WriteBehindBuffer::Commit(uint32_t clip, const std::string& path, uint64_t length)
{
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (!mReserved)
        {
            return;
        }
        mReserved = false;
        const uint64_t room = WholeBlocks(length);
        if (mUsed == 0)
        {
            mFirst = mReservedOffset;
        }
        mNext = mReservedOffset + room;
        mUsed += room + mReservedSkipped;
        mItems.push_back(Item{clip, path, mReservedOffset, length, room + mReservedSkipped, {}});
        mHeldBytes += length;
    }
    mChanged.notify_all();
}

void VLK4WriteBehindBuffer::Cancel()
{
    std::lock_guard<std::mutex> hold(mLock);
    mReserved = false;
}

void VLK4WriteBehindBuffer::Queue(uint32_t clip, std::function<void()> work)
{
    if (!work)
    {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (mDrain.joinable())
        {
            mItems.push_back(Item{clip, std::string(), mNext, 0, 0, std::move(work)});
            work = nullptr;
        }
    }
    if (work)
    {
        // No drain runs: nothing is held before it either.
        work();
        return;
    }
    mChanged.notify_all();
}

void VLK4WriteBehindBuffer::WaitDrained()
{
    std::unique_lock<std::mutex> hold(mLock);
    while (!mItems.empty() && mDrain.joinable())
    {
        mChanged.wait_for(hold, kWaitStep);
    }
}

void VLK4WriteBehindBuffer::Drain()
{
    // Named for itself, not after the thread that took the buffer; it runs at the priority that thread had
    // when the engine was set up.
    pthread_setname_np(pthread_self(), "WriteBehind");
    std::unique_lock<std::mutex> hold(mLock);
    for (;;)
    {
        while (mItems.empty() && !mEnding)
        {
            mChanged.wait(hold);
        }
        if (mItems.empty())
        {
            return;
        }
        // Items are only added behind it: the oldest stays where it is while it is written.
        Item& item = mItems.front();
        hold.unlock();
        if (item.work)
        {
            item.work();
        }
        else
        {
            WriteFile(item);
        }
        hold.lock();
        if (!item.work)
        {
            mUsed -= item.span;
            mFirst = item.offset + WholeBlocks(item.length);
            mHeldBytes -= item.length;
        }
        mItems.pop_front();
        if (mUsed == 0 && !mReserved)
        {
            mFirst = 0;
            mNext = 0;
        }
        hold.unlock();
        mChanged.notify_all();
        hold.lock();
    }
}

void VLK4WriteBehindBuffer::WriteFile(const Item& item)
{
    const auto* bytes = static_cast<const uint8_t*>(mMemory.GetBuffer()) + item.offset;
    bool created = EKVSucceeded(mFile->Create(item.path, true));
    int error = created ? 0 : mFile->LastError();
    bool written = created && mFile->Write(bytes, item.length);
    if (created && !written)
    {
        error = mFile->LastError();
    }
    if (created && !EKVSucceeded(mFile->Close()) && written)
    {
        written = false;
        error = mFile->LastError();
    }
    if (written)
    {
        return;
    }
    // A cut frame is worse than a missing one.
    if (created)
    {
        EKVFileIO::Delete(item.path);
    }
    FailureReport report;
    {
        std::lock_guard<std::mutex> hold(mLock);
        report = mFailureReport;
    }
    if (report)
    {
        report(item.clip, item.path, created, error);
    }
}
