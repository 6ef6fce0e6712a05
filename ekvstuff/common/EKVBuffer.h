#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

// A byte buffer that owns plain, aligned or named shared storage, or refers to memory owned elsewhere,
// with a window of valid data (offset and size) inside it. Not locked: its owner serialises its use.
class EKVBuffer
{
public:
    EKVBuffer() = default;
    virtual ~EKVBuffer();

    EKVBuffer(const EKVBuffer&) = delete;
    EKVBuffer& operator=(const EKVBuffer&) = delete;

    // Releases what the buffer held, then takes new storage: shared under shareName when one is given,
    // else aligned to alignment bytes when that is not 0, else plain.
    EKVStatus AllocateBuffer(uint64_t size, uint64_t alignment = 0, const char* shareName = nullptr);
    // Refers to memory the caller owns and keeps owning; it is never released by the buffer.
    EKVStatus AttachBuffer(void* address, uint64_t size);
    EKVStatus FreeBuffer();

    void* GetBuffer() const { return mpBuffer; }
    uint64_t GetBufferSize() const { return mBufferSize; }
    // The alignment the start address achieves: a power of two up to 4096, 0 for no buffer.
    uint64_t GetBufferAlignment() const { return mAlignment; }
    const char* GetBufferName() const { return mpName; }
    void ComputeAlignment();

    // The value is kept even when the window then leaves the buffer (-4); callers check the result.
    EKVStatus SetDataOffset(uint64_t offset);
    EKVStatus SetDataSize(uint64_t size);
    uint64_t GetDataOffset() const { return mDataOffset; }
    uint64_t GetDataSize() const { return mDataSize; }
    void* GetData() const;

    // Exchanges storage and data windows with the other buffer; each then owns (or refers to) what the other
    // did. Nothing is copied or released.
    void Swap(EKVBuffer& other);

private:
    EKVStatus CheckDataWindow() const;

    void* mpAllocated = nullptr;
    uint64_t mAllocatedSize = 0;
    uint64_t mRequestedAlignment = 0;
    char* mpName = nullptr;
    void* mpBuffer = nullptr;
    uint64_t mBufferSize = 0;
    uint64_t mAlignment = 0;
    uint64_t mDataOffset = 0;
    uint64_t mDataSize = 0;
};
