/*
 * Exercises buffers allocated under a physical address mask: where they land, how their addresses
 * and lengths are reported, and which subranges and requests are refused. Each test creates its
 * buffers through inTaskWithPhysicalMask, compares the pointer from getBytesNoCopy with the
 * physical address or with the alignment the mask asks for, and releases what it got. A refused
 * request shows as a null result, so nothing needs releasing there.
 */
#include "platform/iokit/kernel/IOBufferMemoryDescriptor.h"

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/KernelThread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{
// The lowest set bit is 0x1000, which asks for 4096-byte alignment; the highest is bit 31, which
// keeps the buffer below 4 GiB.
constexpr mach_vm_address_t kBelow4GiB = 0xFFFFF000;

uint64_t AddressOf(const void* pointer)
{
    return reinterpret_cast<uint64_t>(pointer);
}

TEST(IOBufferMemoryDescriptor, APhysicalMaskPlacesTheBufferAlignedBelowItsLimit)
{
    std::vector<IOBufferMemoryDescriptor*> buffers;
    // Several at once, each wholly below 4 GiB on a page boundary, none overlapping.
    for (int i = 0; i < 6; i++)
    {
        IOBufferMemoryDescriptor* buffer = IOBufferMemoryDescriptor::inTaskWithPhysicalMask(
            kernel_task, kIODirectionInOut | kIOMemoryPhysicallyContiguous, 524288, kBelow4GiB);
        ASSERT_NE(buffer, nullptr);
        const uint64_t address = AddressOf(buffer->getBytesNoCopy());
        EXPECT_EQ(address % 4096, 0u);
        // The sum is one past the last byte, so a buffer that ends exactly at 4 GiB still passes.
        EXPECT_LE(address + 524288, uint64_t{1} << 32);
        // The device reaches it at the kernel's own address, in one piece.
        IOByteCount length = 0;
        EXPECT_EQ(buffer->getPhysicalSegment(0, &length), address);
        EXPECT_EQ(length, 524288u);
        EXPECT_EQ(buffer->getPhysicalAddress(), address);
        EXPECT_EQ(buffer->getPhysicalSegment(4096, &length), address + 4096);
        // A segment asked for at an offset runs to the end of the buffer: 524288 - 4096 = 520192
        // bytes.
        EXPECT_EQ(length, 524288u - 4096);
        EXPECT_EQ(buffer->getCapacity(), 524288u);
        // The new buffer joins the list only after this loop, so it is never compared with itself.
        // Two ranges are disjoint when one ends at or before the start of the other, so neighbours
        // may touch.
        for (IOBufferMemoryDescriptor* other : buffers)
        {
            const uint64_t start = AddressOf(other->getBytesNoCopy());
            EXPECT_TRUE(address + 524288 <= start || start + 524288 <= address);
        }
        buffers.push_back(buffer);
    }
    // The memory is there to be used, and a device-facing prepare finds it.
    std::memset(buffers[0]->getBytesNoCopy(), 0xA5, 524288);
    EXPECT_EQ(buffers[0]->prepare(), kIOReturnSuccess);
    EXPECT_EQ(buffers[0]->complete(), kIOReturnSuccess);
    for (IOBufferMemoryDescriptor* buffer : buffers)
    {
        buffer->release();
    }
}

TEST(IOBufferMemoryDescriptor, TheMasksLowestBitIsTheAlignment)
{
    IOBufferMemoryDescriptor* buffer =
        IOBufferMemoryDescriptor::inTaskWithPhysicalMask(kernel_task, kIODirectionIn, 100, 0xFFFF0000);
    ASSERT_NE(buffer, nullptr);
    // The lowest set bit of 0xFFFF0000 is 0x10000, so even 100 bytes must start on a 64 KiB
    // boundary. The length stays the 100 that was asked for and is not rounded up to the
    // alignment.
    EXPECT_EQ(AddressOf(buffer->getBytesNoCopy()) % 0x10000, 0u);
    EXPECT_EQ(buffer->getLength(), 100u);
    buffer->release();

    // No mask: anywhere, on a page boundary.
    buffer = IOBufferMemoryDescriptor::inTaskWithPhysicalMask(kernel_task, kIODirectionIn, 10000, 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(AddressOf(buffer->getBytesNoCopy()) % static_cast<uint64_t>(sysconf(_SC_PAGESIZE)), 0u);
    buffer->release();
}

TEST(IOBufferMemoryDescriptor, RangesInsideTheBufferOnly)
{
    IOBufferMemoryDescriptor* buffer =
        IOBufferMemoryDescriptor::inTaskWithPhysicalMask(kernel_task, kIODirectionInOut, 4096, kBelow4GiB);
    ASSERT_NE(buffer, nullptr);
    auto* start = static_cast<uint8_t*>(buffer->getBytesNoCopy());
    EXPECT_EQ(buffer->getBytesNoCopy(0, 4096), start);
    EXPECT_EQ(buffer->getBytesNoCopy(4000, 96), start + 4000);
    // 4000 + 97 is 4097, one byte more than the buffer holds; the line above ends exactly at 4096
    // and is accepted.
    EXPECT_EQ(buffer->getBytesNoCopy(4000, 97), nullptr);
    // An empty range is refused too when it starts past the end.
    EXPECT_EQ(buffer->getBytesNoCopy(4097, 0), nullptr);
    // Preset to a nonzero value, so the zero expected below shows that the call wrote it.
    IOByteCount length = 1;
    EXPECT_EQ(buffer->getPhysicalSegment(4096, &length), 0u);
    EXPECT_EQ(length, 0u);
    buffer->release();
}

TEST(IOBufferMemoryDescriptor, OnlyTheKernelsOwnTaskAndARealCapacity)
{
    // Size and mask are acceptable here, so the task alone causes the refusal.
    EXPECT_EQ(IOBufferMemoryDescriptor::inTaskWithPhysicalMask(IORegistry::ForeignTask(), kIODirectionIn,
                                                               4096, kBelow4GiB),
              nullptr);
    EXPECT_EQ(IOBufferMemoryDescriptor::inTaskWithPhysicalMask(kernel_task, kIODirectionIn, 0, kBelow4GiB),
              nullptr);
    // More than fits below the limit.
    EXPECT_EQ(IOBufferMemoryDescriptor::inTaskWithPhysicalMask(kernel_task, kIODirectionIn, uint64_t{1} << 32,
                                                               kBelow4GiB),
              nullptr);
}
} // namespace
