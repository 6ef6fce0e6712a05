#pragma once

// The drivers that the kernel knows: each driver bundle names its classes (with the function that makes
// an object of each) and its personalities (which class to make for which PCI devices). Loading a bundle
// adds it; a PCI device that comes up is offered to the personalities that match it.

#include "platform/iokit/kernel/OSObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct IOKitClass
{
    const char* name;
    OSObject* (*alloc)();
};

struct IOKitPCIMatch
{
    uint16_t vendorID;
    uint16_t deviceID;
};

struct IOKitPCIPersonality
{
    const char* ioClass; // the driver class made for a matching device
    const IOKitPCIMatch* matches;
    size_t matchCount;
};

struct IOKitDriverBundle
{
    const char* identifier;
    const IOKitClass* classes;
    size_t classCount;
    const IOKitPCIPersonality* personalities;
    size_t personalityCount;
};

class IOCatalogue
{
public:
    // Loads the bundle; loading it again changes nothing.
    static void addDrivers(const IOKitDriverBundle* bundle);
    static void removeDrivers(const IOKitDriverBundle* bundle);

    // A new object of the class, or null when no loaded bundle has it.
    static OSObject* allocClassWithName(const char* name);
    // The personalities that match the PCI device, in the order the bundles were loaded.
    static std::vector<const IOKitPCIPersonality*> findPCIDrivers(uint16_t vendorID, uint16_t deviceID);
};
