// Kernel memory for the portable core, from a fixed table of slots.

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include "platform/iokit/kernel/IOLib.h"
#include "platform/iokit/kernel/IOLocks.h"

namespace
{
struct VLK4MemorySlot
{
    void* address; // null: free
    size_t size;
};

// Cleared before first use by static initialisation; allocations come from the gate, the power
// thread and module set-up alike, so the table is only touched under its lock.
VLK4MemorySlot sMemorySlots[cVLK4MemorySlotCount];

IOLock* MemoryLock()
{
    static IOLock* lock = IOLockAlloc();
    return lock;
}

void FreeSlot(void* address)
{
    if (address == nullptr)
    {
        return;
    }
    IOLock* lock = MemoryLock();
    IOLockLock(lock);
    for (VLK4MemorySlot& slot : sMemorySlots)
    {
        if (slot.address == address)
        {
            IOFreeAligned(slot.address, slot.size);
            slot.address = nullptr;
            slot.size = 0;
            IOLockUnlock(lock);
            return;
        }
    }
    IOLockUnlock(lock);
    IOLog("VLK4Free: can not find memory slot\n");
}
} // namespace

void* VLK4Allocate(size_t size)
{
    return VLK4AllocateAligned(size, 0);
}

void* VLK4AllocateAligned(size_t size, size_t alignment)
{
    IOLock* lock = MemoryLock();
    IOLockLock(lock);
    VLK4MemorySlot* slot = nullptr;
    for (uint32_t i = cVLK4MemorySlotCount; i-- > 0;)
    {
        if (sMemorySlots[i].address == nullptr)
        {
            slot = &sMemorySlots[i];
            break;
        }
    }
    if (slot == nullptr)
    {
        IOLockUnlock(lock);
        IOLog("VLK4AllocateAligned: out of memory slots\n");
        return nullptr;
    }
    void* address = IOMallocAligned(size, alignment);
    if (address == nullptr)
    {
        IOLockUnlock(lock);
        IOLog("VLK4AllocateAligned: memory allocation failed\n");
        return nullptr;
    }
    slot->address = address;
    slot->size = size;
    IOLockUnlock(lock);
    return address;
}

void VLK4Free(void* address)
{
    FreeSlot(address);
}

void VLK4FreeAligned(void* address)
{
    FreeSlot(address);
}

void* VLK4AllocateShared(const char* name, size_t size)
{
    return nullptr;
}

void VLK4FreeShared(void* address) {}

void VLK4ShowMemory() {}
