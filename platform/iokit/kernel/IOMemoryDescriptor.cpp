#include "platform/iokit/kernel/IOMemoryDescriptor.h"

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOMemoryMap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace
{
// The process's mappings in address order, as /proc/self/maps lists them: each line begins
// "low-high perms". Read in blocks and parsed by hand, since every transfer of a device asks.
class MappingReader
{
public:
    MappingReader() : mFile(open("/proc/self/maps", O_RDONLY | O_CLOEXEC)) {}
    ~MappingReader()
    {
        if (mFile >= 0)
        {
            close(mFile);
        }
    }

    MappingReader(const MappingReader&) = delete;
    MappingReader& operator=(const MappingReader&) = delete;

    bool IsOpen() const { return mFile >= 0; }

    // The next mapping; false at the end or on a line that does not parse.
    bool Next(uint64_t& low, uint64_t& high, char permissions[4])
    {
        if (!Hex(low, '-') || !Hex(high, ' '))
        {
            return false;
        }
        for (int i = 0; i < 4; i++)
        {
            int c = Get();
            if (c < 0)
            {
                return false;
            }
            permissions[i] = static_cast<char>(c);
        }
        // The rest of the line.
        for (int c = Get(); c >= 0 && c != '\n'; c = Get())
        {
        }
        return true;
    }

private:
    int Get()
    {
        if (mPosition == mLength)
        {
            const ssize_t got = mFile >= 0 ? read(mFile, mBuffer, sizeof(mBuffer)) : -1;
            if (got <= 0)
            {
                return -1;
            }
            mLength = static_cast<size_t>(got);
            mPosition = 0;
        }
        return static_cast<unsigned char>(mBuffer[mPosition++]);
    }

    bool Hex(uint64_t& value, int end)
    {
        value = 0;
        int digits = 0;
        for (int c = Get(); c >= 0; c = Get())
        {
            if (c == end)
            {
                return digits > 0;
            }
            int digit = -1;
            if (c >= '0' && c <= '9')
            {
                digit = c - '0';
            }
            else if (c >= 'a' && c <= 'f')
            {
                digit = c - 'a' + 10;
            }
            if (digit < 0 || ++digits > 16)
            {
                return false;
            }
            value = value << 4 | static_cast<uint64_t>(digit);
        }
        return false;
    }

    int mFile;
    char mBuffer[8192];
    size_t mLength = 0;
    size_t mPosition = 0;
};

// Whether [start, end) lies in mappings of the process that grant the access: the range may span
// several adjacent mappings, each of which must allow it.
bool IsMappedWithAccess(uint64_t start, uint64_t end, bool read, bool write)
{
    MappingReader maps;
    if (!maps.IsOpen())
    {
        return false;
    }
    uint64_t covered = start;
    uint64_t low = 0;
    uint64_t high = 0;
    char permissions[4] = {};
    while (covered < end && maps.Next(low, high, permissions))
    {
        if (high <= covered)
        {
            continue;
        }
        // The mappings are listed in address order: a gap before the next one ends the range.
        if (low > covered)
        {
            break;
        }
        if ((read && permissions[0] != 'r') || (write && permissions[1] != 'w'))
        {
            break;
        }
        covered = high;
    }
    return covered >= end;
}

// Has the kernel fault [start, end) in for the device's access, where it can: the pages are made resident
// and, where the device writes, writable, without pulling a cache line of every page of a frame through
// the CPU on each transfer (for pages already resident it only walks the page tables). It refuses a range
// that is not mapped, or not with that access, as the first touch would fault (and where the kernel lacks
// the call), so that its success also answers whether the device can reach the range, far cheaper than
// reading the process's mappings on every transfer.
bool Populate(uint64_t start, uint64_t end, bool write)
{
#if defined(MADV_POPULATE_WRITE) && defined(MADV_POPULATE_READ)
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const uint64_t first = start / page * page;
    return madvise(reinterpret_cast<void*>(first), end - first,
                   write ? MADV_POPULATE_WRITE : MADV_POPULATE_READ) == 0;
#else
    static_cast<void>(start);
    static_cast<void>(end);
    static_cast<void>(write);
    return false;
#endif
}

// Wires [start, end) as the platform does before a device reaches it: every page is made resident
// and, where the device writes, writable, so that the transfer itself never waits for the host to
// fault a page in (first touches of a large frame buffer would otherwise stall a transfer for longer
// than the driver waits for it). A page the device writes is touched by adding nothing to one of its
// bytes atomically: the page is faulted in for writing and its contents never change, even while
// another thread writes that byte. Under AddressSanitizer the touches are made even where the kernel
// populated the range: they also fault in the shadow of the range, which every checked copy into it
// reads.
void Touch(uint64_t start, uint64_t end, bool write)
{
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    for (uint64_t address = start; address < end; address = (address / page + 1) * page)
    {
        auto* byte = reinterpret_cast<uint8_t*>(address);
        if (write)
        {
            __atomic_fetch_add(byte, 0, __ATOMIC_RELAXED);
        }
        else
        {
            static_cast<void>(__atomic_load_n(byte, __ATOMIC_RELAXED));
        }
    }
}

bool IsKnownTask(task_t task)
{
    return task != nullptr && (task == IORegistry::ProcessTask() || task == IORegistry::ForeignTask());
}
} // namespace

IOMemoryDescriptor::IOMemoryDescriptor()
    : mAddress(0), mLength(0), mDirection(kIODirectionNone), mTask(nullptr), mPrepareCount(0)
{
}

IOMemoryDescriptor* IOMemoryDescriptor::withAddressRange(mach_vm_address_t address, mach_vm_size_t length,
                                                         IOOptionBits options, task_t task)
{
    auto* descriptor = new (std::nothrow) IOMemoryDescriptor;
    if (descriptor != nullptr && !descriptor->initWithAddressRange(address, length, options, task))
    {
        descriptor->release();
        return nullptr;
    }
    return descriptor;
}

bool IOMemoryDescriptor::initWithAddressRange(mach_vm_address_t address, mach_vm_size_t length,
                                              IOOptionBits options, task_t task)
{
    if (address == 0 || length == 0 || address + length < address || !IsKnownTask(task))
    {
        return false;
    }
    mAddress = address;
    mLength = length;
    mDirection = static_cast<IODirection>(options & kIODirectionInOut);
    mTask = task;
    return true;
}

bool IOMemoryDescriptor::IsReachable(IODirection direction) const
{
    if (direction == kIODirectionNone)
    {
        direction = mDirection;
    }
    // The device reads memory that goes out and writes memory that comes in.
    const bool read = (direction & kIODirectionOut) != 0 || direction == kIODirectionNone;
    const bool write = (direction & kIODirectionIn) != 0;
    return IsMappedWithAccess(mAddress, mAddress + mLength, read, write);
}

IOReturn IOMemoryDescriptor::prepare(IODirection forDirection)
{
    const IODirection direction = forDirection == kIODirectionNone ? mDirection : forDirection;
    const bool write = (direction & kIODirectionIn) != 0;
    const bool populated = Populate(mAddress, mAddress + mLength, write);
    // Where the kernel could not populate the range, the mappings say whether the device can reach it.
    if (!populated && !IsReachable(forDirection))
    {
        return kIOReturnVMError;
    }
#if !defined(__SANITIZE_ADDRESS__)
    if (!populated)
#endif
    {
        Touch(mAddress, mAddress + mLength, write);
    }
    mPrepareCount++;
    return kIOReturnSuccess;
}

// The stand-in's wiring holds nothing that must be let go: the pages stay resident as long as the
// process keeps them, and the count only pairs each complete with a prepare.
IOReturn IOMemoryDescriptor::complete(IODirection forDirection)
{
    if (mPrepareCount == 0)
    {
        return kIOReturnNotReady;
    }
    mPrepareCount--;
    return kIOReturnSuccess;
}

IOMemoryMap* IOMemoryDescriptor::map(IOOptionBits options)
{
    if (mPrepareCount == 0 && !IsReachable(kIODirectionNone))
    {
        return nullptr;
    }
    return new (std::nothrow) IOMemoryMap(this, mAddress, mLength);
}

addr64_t IOMemoryDescriptor::getPhysicalSegment(IOByteCount offset, IOByteCount* length, IOOptionBits options)
{
    if (offset >= mLength)
    {
        if (length != nullptr)
        {
            *length = 0;
        }
        return 0;
    }
    if (length != nullptr)
    {
        *length = mLength - offset;
    }
    return mAddress + offset;
}

IOPhysicalAddress IOMemoryDescriptor::getPhysicalAddress()
{
    return getPhysicalSegment(0, nullptr);
}

IOByteCount IOMemoryDescriptor::getLength() const
{
    return mLength;
}

IODirection IOMemoryDescriptor::getDirection() const
{
    return mDirection;
}

mach_vm_address_t IOMemoryDescriptor::getAddress() const
{
    return mAddress;
}
