#pragma once

// A mapping of a memory descriptor's range into the kernel. Releasing the map unmaps it.

#include "platform/iokit/kernel/IOKernelTypes.h"
#include "platform/iokit/kernel/OSObject.h"

class IOMemoryDescriptor;

class IOMemoryMap : public OSObject
{
    friend class IOMemoryDescriptor;

public:
    IOVirtualAddress getVirtualAddress() const;
    mach_vm_address_t getAddress() const;
    mach_vm_size_t getLength() const;
    // Null for a map of device memory, which no descriptor describes.
    IOMemoryDescriptor* getMemoryDescriptor() const;
    // The address at which a device reaches the memory: the bus address of a device window, the kernel
    // address itself for memory that a descriptor describes (the stand-in maps by identity).
    uint64_t getPhysicalAddress() const;

protected:
    IOMemoryMap(IOMemoryDescriptor* descriptor, mach_vm_address_t address, mach_vm_size_t length);
    // A map of device memory at the address, reached by the device at the physical address.
    IOMemoryMap(mach_vm_address_t address, mach_vm_size_t length, uint64_t physicalAddress);
    void free() override;

private:
    IOMemoryDescriptor* mDescriptor; // retained while mapped
    mach_vm_address_t mAddress;
    mach_vm_size_t mLength;
    uint64_t mPhysicalAddress;
};
