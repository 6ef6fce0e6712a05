#include "platform/iokit/kernel/IOMemoryDescriptor.h"

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOMemoryMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
uint64_t AddressOf(const void* pointer)
{
    return reinterpret_cast<uint64_t>(pointer);
}

TEST(IOMemoryDescriptor, ATasksRangeIsMappedIntoTheKernelByIdentity)
{
    std::vector<uint8_t> buffer(10000, 0);
    IOMemoryDescriptor* descriptor = IOMemoryDescriptor::withAddressRange(
        AddressOf(buffer.data()), buffer.size(), kIODirectionInOut, IORegistry::ProcessTask());
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->getLength(), buffer.size());
    ASSERT_EQ(descriptor->prepare(), kIOReturnSuccess);
    IOMemoryMap* map = descriptor->map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getVirtualAddress(), reinterpret_cast<IOVirtualAddress>(buffer.data()));
    EXPECT_EQ(map->getLength(), buffer.size());
    EXPECT_EQ(map->getMemoryDescriptor(), descriptor);
    map->release();
    EXPECT_EQ(descriptor->complete(), kIOReturnSuccess);
    EXPECT_EQ(descriptor->complete(), kIOReturnNotReady) << "one complete per prepare";
    descriptor->release();
}

TEST(IOMemoryDescriptor, OnlyKnownTasksAndWholeRangesCanBeDescribed)
{
    uint64_t word = 0;
    int stranger = 0;
    EXPECT_EQ(IOMemoryDescriptor::withAddressRange(AddressOf(&word), 8, kIODirectionIn, nullptr), nullptr);
    EXPECT_EQ(IOMemoryDescriptor::withAddressRange(AddressOf(&word), 8, kIODirectionIn,
                                                   reinterpret_cast<task_t>(&stranger)),
              nullptr);
    EXPECT_EQ(IOMemoryDescriptor::withAddressRange(0, 8, kIODirectionIn, IORegistry::ProcessTask()), nullptr);
    EXPECT_EQ(
        IOMemoryDescriptor::withAddressRange(AddressOf(&word), 0, kIODirectionIn, IORegistry::ProcessTask()),
        nullptr);
    EXPECT_EQ(IOMemoryDescriptor::withAddressRange(~0ull - 4, 8, kIODirectionIn, IORegistry::ProcessTask()),
              nullptr);

    IOMemoryDescriptor* foreign =
        IOMemoryDescriptor::withAddressRange(AddressOf(&word), 8, kIODirectionIn, IORegistry::ForeignTask());
    ASSERT_NE(foreign, nullptr);
    foreign->release();
}

TEST(IOMemoryDescriptor, PrepareRefusesPagesThatAreMissingOrLackTheAccess)
{
    const long page = sysconf(_SC_PAGESIZE);
    auto* pages = static_cast<uint8_t*>(
        mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_READ), 0);
    ASSERT_EQ(munmap(pages + 2 * page, page), 0);
    const task_t task = IORegistry::ProcessTask();

    struct Case
    {
        uint64_t offset;
        uint64_t length;
        IODirection direction;
        IOReturn prepared;
    };
    const Case cases[] = {
        {0, static_cast<uint64_t>(page), kIODirectionInOut, kIOReturnSuccess},
        {0, 2ull * page, kIODirectionOut, kIOReturnSuccess},     // the device only reads
        {0, 2ull * page, kIODirectionIn, kIOReturnVMError},      // the second page is read-only
        {0, 2ull * page + 1, kIODirectionOut, kIOReturnVMError}, // runs into the unmapped page
        {2ull * page, 16, kIODirectionOut, kIOReturnVMError},
    };
    for (const Case& c : cases)
    {
        IOMemoryDescriptor* descriptor =
            IOMemoryDescriptor::withAddressRange(AddressOf(pages + c.offset), c.length, c.direction, task);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(descriptor->prepare(), c.prepared) << c.offset << " " << c.length << " " << c.direction;
        if (c.prepared == kIOReturnSuccess)
        {
            descriptor->complete();
        }
        else
        {
            EXPECT_EQ(descriptor->map(), nullptr);
        }
        descriptor->release();
    }
    munmap(pages, 2 * page);
}
} // namespace
