/*
 * Keeps one process-wide list of driver bundles and answers two lookups by scanning it in load
 * order: a class name gives a new object, a PCI vendor and device pair gives personalities. One
 * lock guards the list in each call. The list holds the callers' pointers, not copies, so a bundle
 * and its tables must stay valid while listed, and the personalities handed out point into those
 * tables.
 */
#include "platform/iokit/kernel/IOCatalogue.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
std::mutex& CatalogueLock()
{
    // Created on first use and never deleted, so calls from static constructors or destructors
    // still find the lock; the list below follows the same pattern.
    static auto* sLock = new std::mutex;
    return *sLock;
}

std::vector<const IOKitDriverBundle*>& Bundles()
{
    static auto* sBundles = new std::vector<const IOKitDriverBundle*>;
    return *sBundles;
}
} // namespace

void IOCatalogue::addDrivers(const IOKitDriverBundle* bundle)
{
    if (bundle == nullptr)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(CatalogueLock());
    std::vector<const IOKitDriverBundle*>& bundles = Bundles();
    if (std::find(bundles.begin(), bundles.end(), bundle) == bundles.end())
    {
        bundles.push_back(bundle);
    }
}

void IOCatalogue::removeDrivers(const IOKitDriverBundle* bundle)
{
    std::lock_guard<std::mutex> lock(CatalogueLock());
    std::vector<const IOKitDriverBundle*>& bundles = Bundles();
    // A bundle that is not in the list, or null, leaves it unchanged.
    bundles.erase(std::remove(bundles.begin(), bundles.end(), bundle), bundles.end());
}

OSObject* IOCatalogue::allocClassWithName(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    OSObject* (*alloc)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(CatalogueLock());
        for (const IOKitDriverBundle* bundle : Bundles())
        {
            // The alloc test lets the first match win: a later bundle with the same class name is
            // passed over.
            for (size_t i = 0; i < bundle->classCount && alloc == nullptr; i++)
            {
                if (std::strcmp(bundle->classes[i].name, name) == 0)
                {
                    alloc = bundle->classes[i].alloc;
                }
            }
        }
    }
    // Runs after the lock is released, so an allocator may itself call the catalogue without
    // deadlocking on the non-recursive mutex.
    return alloc != nullptr ? alloc() : nullptr;
}

std::vector<const IOKitPCIPersonality*> IOCatalogue::findPCIDrivers(uint16_t vendorID, uint16_t deviceID)
{
    std::vector<const IOKitPCIPersonality*> found;
    std::lock_guard<std::mutex> lock(CatalogueLock());
    for (const IOKitDriverBundle* bundle : Bundles())
    {
        for (size_t p = 0; p < bundle->personalityCount; p++)
        {
            const IOKitPCIPersonality& personality = bundle->personalities[p];
            for (size_t m = 0; m < personality.matchCount; m++)
            {
                if (personality.matches[m].vendorID == vendorID &&
                    personality.matches[m].deviceID == deviceID)
                {
                    found.push_back(&personality);
                    // One matching pair is enough; without the break, a pair listed twice would
                    // return the personality twice.
                    break;
                }
            }
        }
    }
    return found;
}
