/*
 * Keeps a process-wide table of reserved address ranges and turns loads and stores inside them
 * into calls on the range's handler. Map reserves inaccessible pages and enters them in the table;
 * Read and Write look an address up and forward it as an offset from the window's start. One
 * reader-writer lock guards the table: accesses share it, while Map and Unmap take it exclusively.
 */
#include "platform/iokit/kernel/IOMappedRegisters.h"

#include <sys/mman.h>
#include <unistd.h>

#include <iterator>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace
{
struct Window
{
    uint64_t length;         // what the caller asked for
    uint64_t reservedLength; // whole pages
    // Borrowed: whoever called Map deletes it, and only after Unmap has returned.
    IOMappedRegisterHandler* handler;
};

std::shared_mutex& WindowsLock()
{
    // Allocated once and never destroyed, so the lock stays usable for threads that still run
    // during process exit.
    static auto* sLock = new std::shared_mutex;
    return *sLock;
}

// By start address.
std::map<uintptr_t, Window>& Windows()
{
    static auto* sWindows = new std::map<uintptr_t, Window>;
    return *sWindows;
}

// The window holding [address, address + width), or null. Called with the lock held.
const Window* Find(uintptr_t address, unsigned width, uint64_t* offset)
{
    std::map<uintptr_t, Window>& windows = Windows();
    // upper_bound finds the first window that starts after the address, so the one before it is
    // the only candidate.
    auto above = windows.upper_bound(address);
    if (above == windows.begin())
    {
        return nullptr;
    }
    auto window = std::prev(above);
    const uint64_t start = address - window->first;
    // Subtracting instead of adding keeps the check free of overflow. With a length of 0x1000 and
    // a width of 4, offset 0xFFC passes, while 0xFFE fails because only 2 bytes remain.
    if (start >= window->second.length || width > window->second.length - start)
    {
        return nullptr;
    }
    *offset = start;
    return &window->second;
}
} // namespace

void* IOMappedRegisters::Map(uint64_t length, IOMappedRegisterHandler* handler)
{
    if (length == 0 || handler == nullptr)
    {
        return nullptr;
    }
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: 5000 bytes with 4096-byte pages reserve 8192. Find still checks
    // against the 5000 asked for.
    const uint64_t reserved = (length + page - 1) / page * page;
    void* base = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
    {
        return nullptr;
    }
    std::unique_lock<std::shared_mutex> lock(WindowsLock());
    Windows()[reinterpret_cast<uintptr_t>(base)] = Window{length, reserved, handler};
    return base;
}

void IOMappedRegisters::Unmap(void* base)
{
    if (base == nullptr)
    {
        return;
    }
    uint64_t reserved = 0;
    {
        // Accesses hold the lock shared while they are inside the handler: taking it exclusively
        // waits for them.
        std::unique_lock<std::shared_mutex> lock(WindowsLock());
        auto window = Windows().find(reinterpret_cast<uintptr_t>(base));
        if (window == Windows().end())
        {
            return;
        }
        reserved = window->second.reservedLength;
        // The entry goes before the pages do. After munmap another Map could receive the same
        // address, and a late erase would remove its entry.
        Windows().erase(window);
    }
    munmap(base, reserved);
}

bool IOMappedRegisters::Read(const volatile void* address, unsigned width, uint32_t* value)
{
    // Held until the handler returns, so a handler must not call Map or Unmap: either would wait
    // for this very access.
    std::shared_lock<std::shared_mutex> lock(WindowsLock());
    uint64_t offset = 0;
    const Window* window = Find(reinterpret_cast<uintptr_t>(address), width, &offset);
    if (window == nullptr)
    {
        return false;
    }
    *value = window->handler->ReadRegister(offset, width);
    return true;
}

bool IOMappedRegisters::Write(volatile void* address, unsigned width, uint32_t value)
{
    std::shared_lock<std::shared_mutex> lock(WindowsLock());
    uint64_t offset = 0;
    const Window* window = Find(reinterpret_cast<uintptr_t>(address), width, &offset);
    if (window == nullptr)
    {
        return false;
    }
    window->handler->WriteRegister(offset, width, value);
    return true;
}
