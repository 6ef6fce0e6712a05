#pragma once

#include <cstddef>
#include <cstdint>

// Plain, aligned and named shared memory. Shared blocks are counted per name in the process, so that
// repeated requests for one name share one mapping; the shared-memory object itself outlives the
// process and keeps its contents for the next one that opens the name.
class EKVMemory
{
public:
    virtual ~EKVMemory() = default;

    static void* Allocate(uint64_t size);
    static void Free(void* address);
    static void* AllocateAligned(uint64_t size, uint64_t alignment);
    static void FreeAligned(void* address);
    // On success *size is replaced by the size mapped: the request rounded up to a multiple of 4096,
    // or less when the name is mapped already with a smaller size or its object exists smaller and
    // cannot grow. Callers that need a minimum size check it.
    static void* AllocateShared(uint64_t* size, const char* shareName);
    static void FreeShared(void* address);
};
