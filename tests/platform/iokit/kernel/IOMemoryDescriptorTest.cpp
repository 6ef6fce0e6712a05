/*
 * Exercises memory descriptors over ranges of the process: which ranges can be described, what
 * prepare demands of the pages, and what it leaves behind for a device. A descriptor is created,
 * prepared, mapped or handed to a device, completed once for each successful prepare, and
 * released. FreshPages supplies untouched memory and counts resident pages, so the tests can see
 * prepare bring pages in. The last test runs a simulated board's DMA engine into such memory and
 * measures page faults during the transfer.
 */
#include "platform/iokit/kernel/IOMemoryDescriptor.h"

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOMemoryMap.h"
#include "platform/iokit/kernel/IOPCIInterruptSink.h"
#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimDmaEngine.h"
#include "platform/sim/SimPCIFunction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdint>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
uint64_t AddressOf(const void* pointer)
{
    return reinterpret_cast<uint64_t>(pointer);
}

// Fresh anonymous pages that nothing has touched yet, as a large frame buffer is before its first frame.
class FreshPages
{
public:
    explicit FreshPages(size_t length)
        : mLength(length),
          mPages(static_cast<uint8_t*>(
              mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
        // Small pages, so that every untouched page would cost the transfer a fault of its own.
        if (mPages != MAP_FAILED)
        {
            madvise(mPages, length, MADV_NOHUGEPAGE);
        }
    }
    // A failed mapping has nothing to unmap, so the destructor checks for it as the constructor
    // does.
    ~FreshPages()
    {
        if (mPages != MAP_FAILED)
        {
            munmap(mPages, mLength);
        }
    }
    // A copy would unmap the same pages a second time.
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;

    // Has to be checked before Data is used, since a failed mapping leaves no memory behind the
    // pointer.
    bool Valid() const { return mPages != MAP_FAILED; }
    uint8_t* Data() const { return mPages; }

    // How many of the pages are resident.
    size_t Resident() const
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // mincore writes one byte per page, a partial last page included, so the count is rounded
        // up: 10000 bytes with 4096-byte pages need 3.
        std::vector<unsigned char> residency((mLength + page - 1) / page);
        if (mincore(mPages, mLength, residency.data()) != 0)
        {
            // A failed query reads as no resident pages, which fails the comparisons in the tests.
            return 0;
        }
        size_t resident = 0;
        for (unsigned char flags : residency)
        {
            // Only the lowest bit of each byte tells whether the page is resident.
            resident += flags & 1;
        }
        return resident;
    }

private:
    size_t mLength;
    uint8_t* mPages;
};

// The count covers all threads of the process, so faults taken on a thread other than the test's
// are included, and so are unrelated ones.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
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
    // The map hands back the task's own address; no second mapping at another place is made.
    EXPECT_EQ(map->getVirtualAddress(), reinterpret_cast<IOVirtualAddress>(buffer.data()));
    EXPECT_EQ(map->getLength(), buffer.size());
    EXPECT_EQ(map->getMemoryDescriptor(), descriptor);
    map->release();
    EXPECT_EQ(descriptor->complete(), kIOReturnSuccess);
    // The single prepare was already balanced by the line above.
    EXPECT_EQ(descriptor->complete(), kIOReturnNotReady) << "one complete per prepare";
    descriptor->release();
}

TEST(IOMemoryDescriptor, OnlyKnownTasksAndWholeRangesCanBeDescribed)
{
    uint64_t word = 0;
    // Only its address is used, as a task pointer that belongs to no task.
    int stranger = 0;
    EXPECT_EQ(IOMemoryDescriptor::withAddressRange(AddressOf(&word), 8, kIODirectionIn, nullptr), nullptr);
    EXPECT_EQ(IOMemoryDescriptor::withAddressRange(AddressOf(&word), 8, kIODirectionIn,
                                                   reinterpret_cast<task_t>(&stranger)),
              nullptr);
    // A null address and, below, an empty range are refused even for a known task.
    EXPECT_EQ(IOMemoryDescriptor::withAddressRange(0, 8, kIODirectionIn, IORegistry::ProcessTask()), nullptr);
    EXPECT_EQ(
        IOMemoryDescriptor::withAddressRange(AddressOf(&word), 0, kIODirectionIn, IORegistry::ProcessTask()),
        nullptr);
    // The start is 5 below 2^64, so adding 8 wraps round to 3; a range must not run over the end
    // of the address space.
    EXPECT_EQ(IOMemoryDescriptor::withAddressRange(~0ull - 4, 8, kIODirectionIn, IORegistry::ProcessTask()),
              nullptr);

    // A task other than the process's own can still be described; this test does not go on to
    // prepare the range.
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
    // Leaves three neighbouring pages with different access: the first readable and writable, the
    // second read-only, the third unmapped.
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
    // The direction is seen from memory: In means the device writes, so the pages must be
    // writable, while Out needs them only readable.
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
            // After a failed prepare the range cannot be mapped either.
            EXPECT_EQ(descriptor->map(), nullptr);
        }
        descriptor->release();
    }
    // The third page is already gone, and its address may have been reused since, so only the
    // first two are unmapped.
    munmap(pages, 2 * page);
}

TEST(IOMemoryDescriptor, PrepareWiresEveryPageWithoutChangingAByte)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t length = 64 * page;
    const task_t task = IORegistry::ProcessTask();
    for (IODirection direction : {kIODirectionIn, kIODirectionOut, kIODirectionInOut})
    {
        // New pages for each direction, because those of the previous round are already resident.
        FreshPages pages(length);
        ASSERT_TRUE(pages.Valid());
        // Every other page holds a pattern; the rest are untouched.
        for (size_t offset = 0; offset < length; offset += 2 * page)
        {
            for (size_t i = 0; i < page; i++)
            {
                // Page number and byte position both enter the value, so contents mixed up between
                // pages would show: byte 0 is 15 in page 2 and 29 in page 4.
                pages.Data()[offset + i] = static_cast<uint8_t>(offset / page * 7 + i * 13 + 1);
            }
        }
        // 32 of the 64 pages were written, and only those are resident before prepare.
        EXPECT_EQ(length / page / 2, pages.Resident());

        // The range starts and ends inside a page: its first and last pages are wired as well.
        IOMemoryDescriptor* descriptor =
            IOMemoryDescriptor::withAddressRange(AddressOf(pages.Data() + 100), length - 200, direction, task);
        ASSERT_NE(descriptor, nullptr);
        ASSERT_EQ(kIOReturnSuccess, descriptor->prepare(direction));
        // Has to be checked before the loop below, whose reads would bring missing pages in by
        // themselves.
        EXPECT_EQ(length / page, pages.Resident()) << direction;
        for (size_t offset = 0; offset < length; offset += page)
        {
            for (size_t i = 0; i < page; i++)
            {
                // Even pages must keep their pattern; odd ones were never written and must read as
                // zero.
                const uint8_t expected =
                    offset / page % 2 == 0 ? static_cast<uint8_t>(offset / page * 7 + i * 13 + 1) : 0;
                ASSERT_EQ(expected, pages.Data()[offset + i]) << direction << " page " << offset / page << " byte " << i;
            }
        }
        EXPECT_EQ(kIOReturnSuccess, descriptor->complete(direction));
        descriptor->release();
    }
}

// A device writing a large fresh host range after prepare finds every page in place: the transfer pays no
// page faults of its own, however busy the host is.
TEST(IOMemoryDescriptor, ADeviceWritingAPreparedFreshRangeFaultsNoPageIn)
{
    // Ignores every interrupt, because the test learns of the end of the transfer by polling the
    // engine.
    class QuietSink : public IOPCIInterruptSink
    {
    public:
        void LevelChanged(bool) override {}
        void MessageSignalled() override {}
    };

    // 32 MiB, which is 8192 pages of 4096 bytes.
    const size_t length = 32u << 20;
    const size_t pageCount = length / static_cast<size_t>(sysconf(_SC_PAGESIZE));
    constexpr uint64_t kCard = 0x2000000;
    SimPCIFunction board(SimDeviceList::Parse("ZefraQuad").at(0), true);
    QuietSink sink;
    board.SetInterruptSink(&sink);
    std::vector<uint8_t> frame(length);
    for (size_t i = 0; i < length; i++)
    {
        // i * 31 alone repeats every 256 bytes and would make all pages equal. Adding i / 4096
        // sets them apart: the first byte is 0 in page 0 and 1 in page 1.
        frame[i] = static_cast<uint8_t>(i * 31 + i / 4096);
    }
    ASSERT_TRUE(board.CardMemory().Write(kCard, frame.data(), frame.size()));

    FreshPages host(length);
    ASSERT_TRUE(host.Valid());
    IOMemoryDescriptor* descriptor = IOMemoryDescriptor::withAddressRange(AddressOf(host.Data()), length,
                                                                          kIODirectionIn, IORegistry::ProcessTask());
    ASSERT_NE(descriptor, nullptr);
    ASSERT_EQ(kIOReturnSuccess, descriptor->prepare(kIODirectionIn));

    // One descriptor of the whole range for a card-to-host engine, as the driver's module writes it.
    struct Descriptor
    {
        uint32_t control;
        uint32_t byteCount;
        uint64_t systemAddress;
        uint64_t cardAddress;
        uint64_t next;
    };
    // The engine is given the address of this object, so it must stay in place until the transfer
    // has ended.
    const Descriptor chain{0xF, static_cast<uint32_t>(length), AddressOf(host.Data()), kCard, 0};
    constexpr unsigned kEngine = 4;
    const uint32_t capability = board.DmaEngine(kEngine).CapabilityRegister();
    // The 64-bit address goes into two 32-bit registers, low half first.
    board.DmaRegisters().Write(capability + 2, static_cast<uint32_t>(AddressOf(&chain)));
    board.DmaRegisters().Write(capability + 3, static_cast<uint32_t>(AddressOf(&chain) >> 32));

    // Read after prepare, so the faults that wiring itself causes are left out.
    const long faultsBefore = MinorFaults();
    // Starts the transfer, so both halves of the descriptor's address must be in place by now.
    board.DmaRegisters().Write(capability + 1, 0x901);
    // Up to 30,000 waits of at least 1 ms each bound the test to roughly half a minute or more
    // before it gives up.
    for (int i = 0; i < 30000 && (board.DmaRegisters().Read(capability + 1) & SimDmaEngine::cRunning); i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Taken before the comparison below, so that reading the buffers adds nothing to the count.
    const long faults = MinorFaults() - faultsBefore;
    ASSERT_FALSE(board.DmaRegisters().Read(capability + 1) & SimDmaEngine::cRunning);

    // Without the wiring the transfer would fault once for each of its 8192 pages; what the process's
    // other threads fault meanwhile is far below that.
    EXPECT_LT(faults, static_cast<long>(pageCount / 16)) << faults << " faults during the transfer";
    EXPECT_EQ(0, std::memcmp(host.Data(), frame.data(), length));
    EXPECT_EQ(kIOReturnSuccess, descriptor->complete(kIODirectionIn));
    descriptor->release();
    // The sink was declared after the board and is destroyed before it, so the board must let go
    // of it first.
    board.SetInterruptSink(nullptr);
}
} // namespace
