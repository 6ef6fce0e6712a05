#pragma once

// Kernel memory that a device reaches: allocated by the descriptor itself rather than described. Every
// buffer of the stand-in is physically contiguous, since a device address is the kernel's own address;
// a physical mask is honoured by placing the buffer in the low part of the address space.

#include "platform/iokit/kernel/IOMemoryDescriptor.h"

// The buffer must be one run of physical memory (always so here).
constexpr IOOptionBits kIOMemoryPhysicallyContiguous = 0x00000010;

class IOBufferMemoryDescriptor : public IOMemoryDescriptor
{
public:
    // A buffer of capacity bytes in the kernel's own task. The mask names the address bits a device can
    // drive: its lowest set bit gives the alignment, its highest the limit no byte may reach (0xFFFFF000:
    // page-aligned and below 4 GiB); 0 means any address, page-aligned. Options carry the IODirection.
    // Null for another task, a capacity of 0, or when no such memory can be had.
    static IOBufferMemoryDescriptor* inTaskWithPhysicalMask(task_t inTask, IOOptionBits options,
                                                            mach_vm_size_t capacity,
                                                            mach_vm_address_t physicalMask);

    void* getBytesNoCopy();
    // Null when the range does not lie inside the buffer.
    void* getBytesNoCopy(vm_size_t start, vm_size_t withLength);
    vm_size_t getCapacity() const;

protected:
    IOBufferMemoryDescriptor();
    void free() override;

private:
    void* mBuffer;
    size_t mMappedSize; // whole pages
};
