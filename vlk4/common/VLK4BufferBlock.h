#pragma once

#include <cstdint>

// One region of a device's on-board memory as the allocator keeps it. A free region used up completely
// stays on the list with size 0 (and its end one below its start).
struct VLK4BufferBlock
{
    uint32_t start;
    // Inclusive: start + size - 1.
    uint32_t end;
    uint32_t size;
    // 1 used, 0 free.
    uint32_t used;
};
