#include "ekvstuff/system/EKVMemory.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <list>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace
{

constexpr uint64_t kSharedPageSize = 4096;

// Blocks of a video frame's size are filled by DMA and copied whole, frame after frame. Where the system
// backs memory with huge pages on request (Linux), they start on a huge page and ask for them: the first
// frame into a block then costs a few faults instead of one per 4 KB page, which on some hosts costs more
// than a frame period, and the copies walk far fewer TLB entries.
constexpr uint64_t kHugePageSize = uint64_t{2} << 20;

void* AllocateBlock(uint64_t size, uint64_t alignment)
{
    const bool huge = size >= kHugePageSize && alignment <= kHugePageSize;
    // A huge block takes whole huge pages, so that its last part is one of them too: a frame's size is
    // rarely a multiple of 2 MB, and a tail of 4 KB pages (some 170 for a 4096 x 2160 frame) is what
    // wiring the block for every DMA transfer spends nearly all its time on, page by page. The advice
    // then covers the block's own memory only, never that of another allocation.
    const uint64_t allocated = huge ? (size + kHugePageSize - 1) / kHugePageSize * kHugePageSize : size;
    void* address = nullptr;
    if (posix_memalign(&address, huge ? kHugePageSize : alignment, allocated) != 0)
    {
        return nullptr;
    }
    if (huge)
    {
#if defined(MADV_HUGEPAGE)
        static_cast<void>(madvise(address, allocated, MADV_HUGEPAGE));
#endif
#if defined(__SANITIZE_ADDRESS__)
        // What lies past the size asked for is not the caller's: reaching it is still an overflow.
        __asan_poison_memory_region(static_cast<uint8_t*>(address) + size, allocated - size);
#endif
    }
    return address;
}

struct SharedData
{
    std::string key;
    void* address;
    uint64_t size;
    int32_t refCount;
    int descriptor;
};

// The registry and its lock are made on first use and never destroyed: the debug log may still
// release its block from a static destructor at exit.
std::list<SharedData>& SharedList()
{
    static std::list<SharedData>* list = new std::list<SharedData>();
    return *list;
}

EKVLock* SharedLock()
{
    static EKVLock* lock = new EKVLock();
    return lock;
}

} // namespace

void* EKVMemory::Allocate(uint64_t size)
{
    if (size == 0)
    {
        EKV_REPORT(0, 3, "EKVMemory::Allocate  size is 0");
        return nullptr;
    }
    void* address = size >= kHugePageSize ? AllocateBlock(size, sizeof(void*)) : std::malloc(size);
    if (address == nullptr)
    {
        EKV_REPORT(0, 3, "EKVMemory::Allocate  allocation failed");
    }
    return address;
}

void EKVMemory::Free(void* address)
{
    if (address == nullptr)
    {
        EKV_REPORT(0, 3, "EKVMemory::Free  memory address is NULL");
        return;
    }
    std::free(address);
}

void* EKVMemory::AllocateAligned(uint64_t size, uint64_t alignment)
{
    if (size == 0)
    {
        EKV_REPORT(0, 3, "EKVMemory::AllocateAligned  size is 0");
        return nullptr;
    }
    // The platform wants at least pointer alignment; a block aligned to more is aligned to less too.
    uint64_t platformAlignment = alignment < sizeof(void*) ? sizeof(void*) : alignment;
    bool powerOfTwo = alignment != 0 && (alignment & (alignment - 1)) == 0;
    void* address = nullptr;
    if (!powerOfTwo || (address = AllocateBlock(size, platformAlignment)) == nullptr)
    {
        EKV_REPORT(0, 3, "EKVMemory::AllocateAligned  allocation failed size=%d alignment=%d",
                   static_cast<int32_t>(size), static_cast<int32_t>(alignment));
        return nullptr;
    }
    return address;
}

void EKVMemory::FreeAligned(void* address)
{
    if (address == nullptr)
    {
        EKV_REPORT(0, 3, "EKVMemory::FreeAligned  memory address is NULL");
        return;
    }
    std::free(address);
}

void* EKVMemory::AllocateShared(uint64_t* size, const char* shareName)
{
    EKVAutoLock autoLock(SharedLock());

    if (size == nullptr)
    {
        EKV_REPORT(0, 3, "EKVMemory::AllocateShared  size is NULL");
        return nullptr;
    }
    if (*size == 0)
    {
        EKV_REPORT(0, 3, "EKVMemory::AllocateShared  size is 0");
        return nullptr;
    }
    if (shareName == nullptr)
    {
        EKV_REPORT(0, 3, "EKVMemory::AllocateShared  share name is NULL");
        return nullptr;
    }
    if (shareName[0] == '\0')
    {
        EKV_REPORT(0, 3, "EKVMemory::AllocateShared  share name is empty");
        return nullptr;
    }

    try
    {
        std::string key = std::string("Global\\") + shareName;
        std::list<SharedData>& list = SharedList();
        for (SharedData& entry : list)
        {
            if (entry.key == key)
            {
                entry.refCount++;
                *size = entry.size;
                return entry.address;
            }
        }

        std::string objectName = "/" + key;
        int descriptor = shm_open(objectName.c_str(), O_CREAT | O_RDWR, 0666);
        if (descriptor < 0)
        {
            EKV_REPORT(0, 3, "EKVMemory::AllocateShared  shm_open failed");
            return nullptr;
        }

        uint64_t mapSize = (*size + kSharedPageSize - 1) / kSharedPageSize * kSharedPageSize;

        // Other users' processes open the same name, whatever our file-creation mask says.
        if (fchmod(descriptor, 0666) != 0)
        {
            syslog(LOG_ERR, "EKVMemory::AllocateShared chmod failed, err = %d\n", errno);
        }

        // Grow a smaller object, never shrink a larger one: other processes may have it mapped whole.
        // An object that refuses to grow is mapped as far as it exists, and the caller sees that size.
        struct stat status = {};
        if (fstat(descriptor, &status) != 0)
        {
            EKV_REPORT(0, 3, "EKVMemory::AllocateShared  fstat failed");
            close(descriptor);
            return nullptr;
        }
        if (static_cast<uint64_t>(status.st_size) < mapSize)
        {
            if (ftruncate(descriptor, static_cast<off_t>(mapSize)) != 0)
            {
                EKV_REPORT(0, 3, "EKVMemory::AllocateShared  ftruncate failed");
                if (fstat(descriptor, &status) != 0)
                {
                    EKV_REPORT(0, 3, "EKVMemory::AllocateShared  fstat failed");
                    close(descriptor);
                    return nullptr;
                }
                if (static_cast<uint64_t>(status.st_size) < mapSize)
                {
                    mapSize = static_cast<uint64_t>(status.st_size);
                }
            }
        }
        if (mapSize == 0)
        {
            EKV_REPORT(0, 3, "EKVMemory::AllocateShared  mmap failed");
            close(descriptor);
            return nullptr;
        }

        void* address = mmap(nullptr, mapSize, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
        if (address == MAP_FAILED)
        {
            EKV_REPORT(0, 3, "EKVMemory::AllocateShared  mmap failed");
            close(descriptor);
            return nullptr;
        }

        try
        {
            list.push_back(SharedData{key, address, mapSize, 1, descriptor});
        }
        catch (...)
        {
            munmap(address, mapSize);
            close(descriptor);
            throw;
        }
        *size = mapSize;
        return address;
    }
    catch (...)
    {
        EKV_REPORT(0, 3, "EKVMemory::AllocateShared  allocation failed");
        return nullptr;
    }
}

void EKVMemory::FreeShared(void* address)
{
    EKVAutoLock autoLock(SharedLock());

    std::list<SharedData>& list = SharedList();
    for (auto entry = list.begin(); entry != list.end(); ++entry)
    {
        if (entry->address == address)
        {
            if (entry->refCount-- <= 1)
            {
                munmap(entry->address, entry->size);
                close(entry->descriptor);
                list.erase(entry);
            }
            return;
        }
    }
    EKV_REPORT(0, 3, "EKVMemory::FreeShared  memory not found");
}
