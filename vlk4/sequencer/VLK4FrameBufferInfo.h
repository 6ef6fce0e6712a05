#pragma once

#include <cstddef>
#include <cstdint>

// One frame buffer of a video track as the sequence registry keeps it: four values stored as given.
// 24 bytes, native byte order, as in the registry's shared memory.
struct VLK4FrameBufferInfo
{
    uint64_t value0;
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    uint8_t reserved[4];
};

static_assert(sizeof(VLK4FrameBufferInfo) == 24);
static_assert(offsetof(VLK4FrameBufferInfo, value1) == 8);
static_assert(offsetof(VLK4FrameBufferInfo, value2) == 12);
static_assert(offsetof(VLK4FrameBufferInfo, value3) == 16);
