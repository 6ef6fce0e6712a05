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
    IOMemoryDescriptor* getMemoryDescriptor() const;

protected:
    IOMemoryMap(IOMemoryDescriptor* descriptor, mach_vm_address_t address, mach_vm_size_t length);
    void free() override;

private:
    IOMemoryDescriptor* mDescriptor; // retained while mapped
    mach_vm_address_t mAddress;
    mach_vm_size_t mLength;
};
