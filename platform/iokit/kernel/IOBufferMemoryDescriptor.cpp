#include "platform/iokit/kernel/IOBufferMemoryDescriptor.h"

#include "platform/iokit/kernel/KernelThread.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <mutex>
#include <new>

namespace
{
// Where the search for low memory starts: above what a process keeps near address 0, below anything the
// loader and the allocator place on their own. The sanitizer's shadow memory begins at 2 GiB, so the
// first quarter of the 32-bit range serves both kinds of build.
constexpr uint64_t kLowMemoryStart = 0x10000000;

uint64_t PageSize()
{
    static const uint64_t sPageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    return sPageSize;
}

uint64_t RoundUp(uint64_t value, uint64_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

// Maps size bytes at exactly the address; false when anything lies there already.
void* MapAt(uint64_t address, uint64_t size)
{
    void* mapped = mmap(reinterpret_cast<void*>(address), size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (mapped == MAP_FAILED)
    {
        return nullptr;
    }
    if (reinterpret_cast<uint64_t>(mapped) != address)
    {
        // A kernel that takes the flag as a mere hint placed it elsewhere.
        munmap(mapped, size);
        return nullptr;
    }
    return mapped;
}

// The first free aligned run of size bytes that ends at or below limit, searched from where the last
// search succeeded, then once more from the start.
void* MapBelow(uint64_t limit, uint64_t size, uint64_t alignment)
{
    static std::mutex sLock;
    static uint64_t sNext = kLowMemoryStart;
    std::lock_guard<std::mutex> lock(sLock);
    const uint64_t step = RoundUp(size, alignment);
    for (uint64_t start : {sNext, kLowMemoryStart})
    {
        for (uint64_t address = RoundUp(start, alignment); address + size <= limit; address += step)
        {
            if (void* mapped = MapAt(address, size))
            {
                sNext = address + size;
                return mapped;
            }
        }
    }
    return nullptr;
}

// An aligned run anywhere: a larger mapping trimmed to the aligned part.
void* MapAligned(uint64_t size, uint64_t alignment)
{
    const uint64_t span = size + alignment - PageSize();
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
    {
        return nullptr;
    }
    const auto base = reinterpret_cast<uint64_t>(mapped);
    const uint64_t aligned = RoundUp(base, alignment);
    if (aligned > base)
    {
        munmap(mapped, aligned - base);
    }
    if (base + span > aligned + size)
    {
        munmap(reinterpret_cast<void*>(aligned + size), base + span - (aligned + size));
    }
    return reinterpret_cast<void*>(aligned);
}
} // namespace

IOBufferMemoryDescriptor::IOBufferMemoryDescriptor() : mBuffer(nullptr), mMappedSize(0) {}

IOBufferMemoryDescriptor* IOBufferMemoryDescriptor::inTaskWithPhysicalMask(task_t inTask,
                                                                           IOOptionBits options,
                                                                           mach_vm_size_t capacity,
                                                                           mach_vm_address_t physicalMask)
{
    if (inTask != kernel_task || capacity == 0)
    {
        return nullptr;
    }
    const uint64_t page = PageSize();
    uint64_t alignment = physicalMask != 0 ? (physicalMask & (~physicalMask + 1)) : page;
    alignment = std::max(alignment, page);
    // The highest address a device can drive, and with it the end of the usable range.
    const unsigned bits = physicalMask != 0 ? 64 - static_cast<unsigned>(std::countl_zero(physicalMask)) : 64;
    const uint64_t limit = bits >= 64 ? 0 : (uint64_t{1} << bits);
    const uint64_t size = RoundUp(capacity, page);

    void* buffer = limit != 0 ? MapBelow(limit, size, alignment) : MapAligned(size, alignment);
    if (buffer == nullptr)
    {
        return nullptr;
    }
    auto* descriptor = new (std::nothrow) IOBufferMemoryDescriptor;
    if (descriptor == nullptr)
    {
        munmap(buffer, size);
        return nullptr;
    }
    descriptor->mBuffer = buffer;
    descriptor->mMappedSize = size;
    if (!descriptor->initWithAddressRange(reinterpret_cast<mach_vm_address_t>(buffer), capacity,
                                          options & kIODirectionInOut, inTask))
    {
        descriptor->release();
        return nullptr;
    }
    return descriptor;
}

void IOBufferMemoryDescriptor::free()
{
    if (mBuffer != nullptr)
    {
        munmap(mBuffer, mMappedSize);
        mBuffer = nullptr;
    }
    IOMemoryDescriptor::free();
}

void* IOBufferMemoryDescriptor::getBytesNoCopy()
{
    return mBuffer;
}

void* IOBufferMemoryDescriptor::getBytesNoCopy(vm_size_t start, vm_size_t withLength)
{
    const IOByteCount length = getLength();
    if (mBuffer == nullptr || start > length || withLength > length - start)
    {
        return nullptr;
    }
    return static_cast<uint8_t*>(mBuffer) + start;
}

vm_size_t IOBufferMemoryDescriptor::getCapacity() const
{
    return static_cast<vm_size_t>(getLength());
}
