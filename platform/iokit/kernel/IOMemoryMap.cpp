/*
 * Holds the address, length and device-side address of a mapping, and keeps the descriptor behind
 * it, if there is one, alive until the map is freed.
 */
#include "platform/iokit/kernel/IOMemoryMap.h"

#include "platform/iokit/kernel/IOMemoryDescriptor.h"

IOMemoryMap::IOMemoryMap(IOMemoryDescriptor* descriptor, mach_vm_address_t address, mach_vm_size_t length)
    : mDescriptor(descriptor), mAddress(address), mLength(length), mPhysicalAddress(address)
{
    // Balanced by the release in free; it lets the map outlive the caller's own reference to the
    // descriptor.
    mDescriptor->retain();
}

IOMemoryMap::IOMemoryMap(mach_vm_address_t address, mach_vm_size_t length, uint64_t physicalAddress)
    : mDescriptor(nullptr), mAddress(address), mLength(length), mPhysicalAddress(physicalAddress)
{
}

void IOMemoryMap::free()
{
    if (mDescriptor != nullptr)
    {
        mDescriptor->release();
    }
    // The base class goes last, since the members are still read above.
    OSObject::free();
}

uint64_t IOMemoryMap::getPhysicalAddress() const
{
    return mPhysicalAddress;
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
