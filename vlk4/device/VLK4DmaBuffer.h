#pragma once

#include <cstddef>

// A page-aligned host buffer for DMA transfers, grown on demand and never shrunk but to nothing.
class VLK4DmaBuffer
{
public:
    static constexpr size_t cAlignment = 4096;

    VLK4DmaBuffer();
    virtual ~VLK4DmaBuffer();

    VLK4DmaBuffer(const VLK4DmaBuffer&) = delete;
    VLK4DmaBuffer& operator=(const VLK4DmaBuffer&) = delete;

    // A size above the current one replaces the buffer by a new one of that size (its contents are not
    // kept); 0 frees it; any other size keeps it. Returns the buffer, null when there is none (also when
    // the allocation failed).
    void* SetupAndGetBufferStart(unsigned long size);
    unsigned long GetSize() const { return mSize; }

private:
    void Free();

    unsigned long mSize;
    void* mpBuffer;
};
