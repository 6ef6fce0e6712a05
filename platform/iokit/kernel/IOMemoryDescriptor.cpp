#include "platform/iokit/kernel/IOMemoryDescriptor.h"

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOMemoryMap.h"

#include <cstdio>
#include <new>

namespace
{
// Whether [start, end) lies in mappings of the process that grant the access: the range may span
// several adjacent mappings, each of which must allow it.
bool IsMappedWithAccess(uint64_t start, uint64_t end, bool read, bool write)
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
    {
        return false;
    }
    uint64_t covered = start;
    char line[8192];
    while (covered < end && std::fgets(line, sizeof(line), maps) != nullptr)
    {
        unsigned long long low = 0;
        unsigned long long high = 0;
        char permissions[5] = {};
        if (std::sscanf(line, "%llx-%llx %4s", &low, &high, permissions) != 3)
        {
            continue;
        }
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
    std::fclose(maps);
    return covered >= end;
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
    if (!IsReachable(forDirection))
    {
        return kIOReturnVMError;
    }
    mPrepareCount++;
    return kIOReturnSuccess;
}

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
