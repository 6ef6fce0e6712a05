#pragma once

// A range of a task's memory that the kernel is to reach: described, prepared (made resident and
// checked) and mapped into the kernel. The stand-in runs every task in the one process, so a mapping
// is the range itself; describing and preparing check that the range is there to be reached.

#include "platform/iokit/kernel/IOKernelTypes.h"
#include "platform/iokit/kernel/OSObject.h"

#include <cstdint>

class IOMemoryMap;

class IOMemoryDescriptor : public OSObject
{
public:
    // The range of the task's memory; options carry the IODirection. Null for an empty range, one that
    // wraps around, or a task that the kernel does not know.
    static IOMemoryDescriptor* withAddressRange(mach_vm_address_t address, mach_vm_size_t length,
                                                IOOptionBits options, task_t task);

    // Checks that every page of the range is mapped with the access the direction needs
    // (kIOReturnVMError otherwise) and wires it: each page is made resident, for writing where the
    // device writes, without changing a byte. Each prepare is matched by a complete.
    IOReturn prepare(IODirection forDirection = kIODirectionNone);
    IOReturn complete(IODirection forDirection = kIODirectionNone);

    // A kernel mapping of the range; null when the range cannot be reached.
    IOMemoryMap* map(IOOptionBits options = 0);

    // The device address of the byte at the offset and, through length, how many bytes follow it without a
    // break; 0 (and length 0) at or past the end. The stand-in maps by identity: a range is one segment.
    addr64_t getPhysicalSegment(IOByteCount offset, IOByteCount* length, IOOptionBits options = 0);
    IOPhysicalAddress getPhysicalAddress();

    IOByteCount getLength() const;
    IODirection getDirection() const;
    mach_vm_address_t getAddress() const;

protected:
    IOMemoryDescriptor();
    bool initWithAddressRange(mach_vm_address_t address, mach_vm_size_t length, IOOptionBits options,
                              task_t task);

private:
    bool IsReachable(IODirection direction) const;

    mach_vm_address_t mAddress;
    mach_vm_size_t mLength;
    IODirection mDirection;
    task_t mTask;
    uint32_t mPrepareCount;
};
