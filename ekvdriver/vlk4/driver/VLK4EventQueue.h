#pragma once

// A bounded queue of typed events under a spin lock. When the queue is full a new event still goes
// in: pushing at the back drops the oldest event, pushing at the front replaces the front one; both
// report the loss with -4.

#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

typedef struct _VLK4EventQueue VLK4EventQueue;

inline constexpr uint32_t cVLK4EventQueueMaxCapacity = 1024;
inline constexpr uint32_t cVLK4EventQueueFirstType = 1;
inline constexpr uint32_t cVLK4EventQueueLastType = 7;

// Null for a capacity outside 1 to 1,024 or when memory runs out.
VLK4EventQueue* VLK4EventQueueOpen(uint32_t capacity);
EKVStatus VLK4EventQueueClose(VLK4EventQueue* queue);
EKVStatus VLK4EventQueuePushBack(VLK4EventQueue* queue, uint32_t type, uint64_t value);
EKVStatus VLK4EventQueuePushFront(VLK4EventQueue* queue, uint32_t type, uint64_t value);
// -2 when the queue is empty.
EKVStatus VLK4EventQueuePopFront(VLK4EventQueue* queue, uint32_t* type, uint64_t* value);
EKVStatus VLK4EventQueueClear(VLK4EventQueue* queue);
EKVStatus VLK4EventQueueDepth(VLK4EventQueue* queue, uint32_t* depth);
