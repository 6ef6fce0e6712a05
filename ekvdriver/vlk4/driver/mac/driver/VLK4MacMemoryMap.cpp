// Client memory for the portable core: a range of a client task's memory mapped into the kernel, one
// mapping at a time per map object.

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include "platform/iokit/kernel/IOMemoryDescriptor.h"
#include "platform/iokit/kernel/IOMemoryMap.h"

#include <cstring>

namespace
{
// Wires a range of a task's memory, maps it into the kernel and hands back the kernel address,
// keeping in the map object what must later be undone. Both mapping calls go through MapRange,
// which first drops the object's previous mapping, so an address returned earlier is dead after
// the next call. The fields are filled in only once every step has succeeded, so a failed call
// leaves the object empty but usable again.
enum : uint32_t
{
    VLK4_MemoryMap_UserToSystem = 0,
    VLK4_MemoryMap_SystemToUser = 1,
};
} // namespace

struct _VLK4MemoryMap
{
    uint64_t userAddress;
    void* systemAddress;
    uint64_t length;
    IOMemoryDescriptor* descriptor;
    IOMemoryMap* map;
    uint32_t direction;
};

namespace
{
void* MapRange(VLK4MemoryMap* map, uint64_t userAddress, void* task, uint64_t length, uint32_t direction)
{
    if (map == nullptr)
    {
        return nullptr;
    }
    // Comes before the argument checks, so a call with a zero address, task or length still drops
    // the old mapping.
    VLK4MemoryMapRelease(map);
    if (userAddress == 0 || task == nullptr || length == 0)
    {
        return nullptr;
    }

    IOMemoryDescriptor* descriptor = IOMemoryDescriptor::withAddressRange(
        userAddress, length, kIODirectionInOut, static_cast<task_t>(task));
    if (descriptor == nullptr)
    {
        return nullptr;
    }
    if (descriptor->prepare() != kIOReturnSuccess)
    {
        descriptor->release();
        return nullptr;
    }
    IOMemoryMap* kernelMap = descriptor->map();
    if (kernelMap == nullptr)
    {
        // The range is prepared by now, so complete() must balance prepare() before the last
        // reference goes.
        descriptor->complete();
        descriptor->release();
        return nullptr;
    }

    map->userAddress = userAddress;
    map->systemAddress = reinterpret_cast<void*>(kernelMap->getVirtualAddress());
    map->length = length;
    map->descriptor = descriptor;
    map->map = kernelMap;
    map->direction = direction;
    return map->systemAddress;
}
} // namespace

VLK4MemoryMap* VLK4MemoryMapOpen()
{
    auto* map = static_cast<VLK4MemoryMap*>(VLK4Allocate(sizeof(VLK4MemoryMap)));
    if (map != nullptr)
    {
        // Null pointers here let a release run on an object that never mapped anything.
        std::memset(map, 0, sizeof(*map));
    }
    return map;
}

void VLK4MemoryMapClose(VLK4MemoryMap* map)
{
    if (map == nullptr)
    {
        return;
    }
    VLK4MemoryMapRelease(map);
    VLK4Free(map);
}

void* VLK4MemoryMapUserToSystem(VLK4MemoryMap* map, uint64_t userAddress, void* task, uint64_t length)
{
    return MapRange(map, userAddress, task, length, VLK4_MemoryMap_UserToSystem);
}

void* VLK4MemoryMapSystemToUser(VLK4MemoryMap* map, uint64_t userAddress, void* task, uint64_t length)
{
    return MapRange(map, userAddress, task, length, VLK4_MemoryMap_SystemToUser);
}

void VLK4MemoryMapRelease(VLK4MemoryMap* map)
{
    if (map == nullptr)
    {
        return;
    }
    if (map->map != nullptr)
    {
        map->map->release();
    }
    if (map->descriptor != nullptr)
    {
        map->descriptor->complete();
        map->descriptor->release();
    }
    // Clearing the pointers turns a second release into a no-op.
    std::memset(map, 0, sizeof(*map));
}
