#include "platform/iokit/kernel/IOMemoryMap.h"

#include "platform/iokit/kernel/IOMemoryDescriptor.h"

IOMemoryMap::IOMemoryMap(IOMemoryDescriptor* descriptor, mach_vm_address_t address, mach_vm_size_t length)
    : mDescriptor(descriptor), mAddress(address), mLength(length)
{
    mDescriptor->retain();
}

void IOMemoryMap::free()
{
    mDescriptor->release();
    OSObject::free();
}

IOVirtualAddress IOMemoryMap::getVirtualAddress() const
{
    return static_cast<IOVirtualAddress>(mAddress);
}

mach_vm_address_t IOMemoryMap::getAddress() const
{
    return mAddress;
}

mach_vm_size_t IOMemoryMap::getLength() const
{
    return mLength;
}

IOMemoryDescriptor* IOMemoryMap::getMemoryDescriptor() const
{
    return mDescriptor;
}
