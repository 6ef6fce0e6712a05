/*
 * Keeps one aligned block across requests and reallocates only when a request exceeds it; mSize
 * and mpBuffer change together.
 */
#include "vlk4/device/VLK4DmaBuffer.h"

#include "ekvstuff/system/EKVDebug.h"

#include <cstdlib>

namespace
{
constexpr int32_t cReportGroup = 40;
constexpr int32_t cSeverityError = 3;
} // namespace

VLK4DmaBuffer::VLK4DmaBuffer() : mSize(0), mpBuffer(nullptr) {}

VLK4DmaBuffer::~VLK4DmaBuffer()
{
    Free();
}

void* VLK4DmaBuffer::SetupAndGetBufferStart(unsigned long size)
{
    if (size == 0)
    {
        Free();
    }
    else if (size > mSize)
    {
        // The old block goes before the new one is requested, so a failed allocation leaves no
        // buffer and size 0, and a later call tries again.
        Free();
        void* buffer = nullptr;
        if (posix_memalign(&buffer, cAlignment, size) != 0)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "VLK4DmaBuffer::GetBufferStart() posix_memalign(%lu) failed", size);
            return nullptr;
        }
        mpBuffer = buffer;
        mSize = size;
    }
    return mpBuffer;
}

void VLK4DmaBuffer::Free()
{
    std::free(mpBuffer);
    mpBuffer = nullptr;
    mSize = 0;
}
