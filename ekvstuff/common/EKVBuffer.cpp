/*
 * Keeps one region of memory together with a record of how it was obtained, so that it is given
 * back by the matching release call. AllocateBuffer and AttachBuffer both begin with FreeBuffer,
 * which returns the members to the empty state, and end by measuring the alignment of the new
 * start address. mpAllocated marks storage to release, while mpBuffer is the address handed out,
 * so attached memory has only the latter. The data window is stored separately and judged against
 * the buffer size at each change.
 */
#include "ekvstuff/common/EKVBuffer.h"

#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVMemory.h"

#include <cstring>
#include <new>
#include <utility>

namespace
{

// Doubling in ComputeAlignment stops here, so AllocateBuffer answers -2 to any request for a
// larger alignment.
constexpr uint64_t kLargestAlignment = 4096;

} // namespace

EKVBuffer::~EKVBuffer()
{
    FreeBuffer();
}

EKVStatus EKVBuffer::AllocateBuffer(uint64_t size, uint64_t alignment, const char* shareName)
{
    FreeBuffer();

    if (shareName != nullptr && shareName[0] != '\0')
    {
        uint64_t sharedSize = size;
        void* address = EKVMemory::AllocateShared(&sharedSize, shareName);
        // Null counts as failure only while the returned size is not 0; otherwise the buffer ends
        // up empty but named, and the call succeeds.
        if (address == nullptr && sharedSize != 0)
        {
            EKV_REPORT(0, 3, "EKVBuffer::AllocateBuffer  Shared buffer allocation failed");
            return -2;
        }
        size_t nameLength = std::strlen(shareName);
        char* name = new (std::nothrow) char[nameLength + 1];
        if (name == nullptr)
        {
            // The members are not set yet, so FreeBuffer could not find this block; it has to be
            // released here.
            if (address != nullptr)
            {
                EKVMemory::FreeShared(address);
            }
            EKV_REPORT(0, 3, "EKVBuffer::AllocateBuffer  Shared buffer allocation failed");
            return -2;
        }
        std::memcpy(name, shareName, nameLength + 1);
        mpAllocated = address;
        mpBuffer = address;
        mAllocatedSize = address != nullptr ? sharedSize : 0;
        mBufferSize = mAllocatedSize;
        mpName = name;
        ComputeAlignment();
        return 2;
    }

    if (size == 0)
    {
        return -2;
    }

    void* address = nullptr;
    if (alignment != 0)
    {
        address = EKVMemory::AllocateAligned(size, alignment);
        if (address == nullptr)
        {
            EKV_REPORT(0, 3, "EKVBuffer::AllocateBuffer  Aligned buffer allocation failed");
            return -2;
        }
    }
    else
    {
        address = EKVMemory::Allocate(size);
        if (address == nullptr)
        {
            EKV_REPORT(0, 3, "EKVBuffer::AllocateBuffer  Buffer allocation failed");
            return -2;
        }
    }

    mpAllocated = address;
    mpBuffer = address;
    mAllocatedSize = size;
    mBufferSize = size;
    // Must be stored before the check below, because FreeBuffer reads it to choose FreeAligned
    // over Free.
    mRequestedAlignment = alignment;
    ComputeAlignment();
    if (alignment != 0 && mAlignment < alignment)
    {
        EKV_REPORT(0, 3, "EKVBuffer::AllocateBuffer  Aligned buffer allocation failed");
        FreeBuffer();
        return -2;
    }
    return 2;
}

EKVStatus EKVBuffer::AttachBuffer(void* address, uint64_t size)
{
    // Old storage goes first, so address must not point into it. mpAllocated then stays null,
    // which keeps the caller's memory from being released.
    FreeBuffer();
    mpBuffer = address;
    mBufferSize = size;
    ComputeAlignment();
    return 2;
}

EKVStatus EKVBuffer::FreeBuffer()
{
    if (mpAllocated != nullptr)
    {
        // The name is tested first because shared storage leaves mRequestedAlignment at 0 and
        // would otherwise pass for a plain allocation.
        if (mpName != nullptr)
        {
            EKVMemory::FreeShared(mpAllocated);
        }
        else if (mRequestedAlignment != 0)
        {
            EKVMemory::FreeAligned(mpAllocated);
        }
        else
        {
            EKVMemory::Free(mpAllocated);
        }
    }
    delete[] mpName;

    mpAllocated = nullptr;
    mAllocatedSize = 0;
    mRequestedAlignment = 0;
    mpName = nullptr;
    mpBuffer = nullptr;
    mBufferSize = 0;
    mAlignment = 0;
    mDataOffset = 0;
    mDataSize = 0;
    return 2;
}

void EKVBuffer::ComputeAlignment()
{
    if (mpBuffer == nullptr)
    {
        mAlignment = 0;
        return;
    }
    uintptr_t start = reinterpret_cast<uintptr_t>(mpBuffer);
    uint64_t alignment = 1;
    // Finds the lowest set address bit: for 0x1030 the bits 1, 2, 4 and 8 are clear and 16 is set,
    // giving 16.
    while (alignment < kLargestAlignment && (start & alignment) == 0)
    {
        alignment <<= 1;
    }
    mAlignment = alignment;
}

EKVStatus EKVBuffer::SetDataOffset(uint64_t offset)
{
    // Moving a window in two steps can report -4 midway: in 100 bytes, going from offset 0, size
    // 100 to offset 60, size 40 fails here and passes after SetDataSize.
    mDataOffset = offset;
    return CheckDataWindow();
}

EKVStatus EKVBuffer::SetDataSize(uint64_t size)
{
    mDataSize = size;
    return CheckDataWindow();
}

void* EKVBuffer::GetData() const
{
    // Address arithmetic rather than pointer arithmetic: an empty buffer has no start to offset from.
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(mpBuffer) + mDataOffset);
}

EKVStatus EKVBuffer::CheckDataWindow() const
{
    // Written so that a huge offset or size cannot wrap around and pass.
    if (mDataOffset > mBufferSize || mDataSize > mBufferSize - mDataOffset)
    {
        return -4;
    }
    return 2;
}

void EKVBuffer::Swap(EKVBuffer& other)
{
    std::swap(mpAllocated, other.mpAllocated);
    std::swap(mAllocatedSize, other.mAllocatedSize);
    std::swap(mRequestedAlignment, other.mRequestedAlignment);
    std::swap(mpName, other.mpName);
    std::swap(mpBuffer, other.mpBuffer);
    std::swap(mBufferSize, other.mBufferSize);
    std::swap(mAlignment, other.mAlignment);
    std::swap(mDataOffset, other.mDataOffset);
    std::swap(mDataSize, other.mDataSize);
}
