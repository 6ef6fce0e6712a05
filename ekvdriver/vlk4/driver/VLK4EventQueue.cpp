/*
 * Keeps typed events in a fixed array used as a ring: front is the index of the oldest entry and
 * depth the number in use, so the entry at position i sits at (front + i) % capacity. The pushes,
 * the pop, the clear and the depth query all work on these two numbers under the queue's spin
 * lock. The capacity is set when the queue is opened and does not change. Closing takes no lock,
 * so no other call may still be using the queue at that point.
 */
#include "ekvdriver/vlk4/driver/VLK4EventQueue.h"

#include "ekvdriver/vlk4/driver/VLK4OS.h"

namespace
{
struct VLK4EventQueueEntry
{
    uint32_t type;
    uint64_t value;
};

bool IsValidType(uint32_t type)
{
    return type >= cVLK4EventQueueFirstType && type <= cVLK4EventQueueLastType;
}
} // namespace

struct _VLK4EventQueue
{
    VLK4SpinLock* lock;
    uint32_t capacity;
    uint32_t front; // index of the oldest entry
    uint32_t depth;
    VLK4EventQueueEntry* entries;
};

VLK4EventQueue* VLK4EventQueueOpen(uint32_t capacity)
{
    if (capacity < 1 || capacity > cVLK4EventQueueMaxCapacity)
    {
        return nullptr;
    }
    auto* queue = static_cast<VLK4EventQueue*>(VLK4Allocate(sizeof(VLK4EventQueue)));
    if (queue == nullptr)
    {
        return nullptr;
    }
    queue->capacity = capacity;
    queue->front = 0;
    queue->depth = 0;
    // The entries need no initial values: depth starts at 0, and a pop reads only slots that a
    // push has filled.
    queue->entries = static_cast<VLK4EventQueueEntry*>(VLK4Allocate(sizeof(VLK4EventQueueEntry) * capacity));
    queue->lock = VLK4SpinLockOpen();
    if (queue->entries == nullptr || queue->lock == nullptr)
    {
        VLK4Free(queue->entries);
        VLK4SpinLockClose(queue->lock);
        VLK4Free(queue);
        return nullptr;
    }
    return queue;
}

EKVStatus VLK4EventQueueClose(VLK4EventQueue* queue)
{
    if (queue == nullptr)
    {
        return VLK4_STATUS_BAD_PARAMETER;
    }
    VLK4SpinLockClose(queue->lock);
    VLK4Free(queue->entries);
    VLK4Free(queue);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4EventQueuePushBack(VLK4EventQueue* queue, uint32_t type, uint64_t value)
{
    if (queue == nullptr || !IsValidType(type))
    {
        return VLK4_STATUS_BAD_PARAMETER;
    }
    EKVStatus status = VLK4_STATUS_SUCCESS;
    VLK4SpinLockAcquire(queue->lock, "VLK4EventQueuePushBack");
    if (queue->depth == queue->capacity)
    {
        // The oldest entry gives up its slot and the write below reuses it. With capacity 4, front
        // 3 and depth 4, front becomes 0 and depth 3, so the new entry goes to (0 + 3) % 4 = 3.
        queue->front = (queue->front + 1) % queue->capacity;
        queue->depth--;
        status = VLK4_STATUS_OUT_OF_RANGE;
    }
    queue->entries[(queue->front + queue->depth) % queue->capacity] = {type, value};
    queue->depth++;
    VLK4SpinLockRelease(queue->lock);
    return status;
}

EKVStatus VLK4EventQueuePushFront(VLK4EventQueue* queue, uint32_t type, uint64_t value)
{
    if (queue == nullptr || !IsValidType(type))
    {
        return VLK4_STATUS_BAD_PARAMETER;
    }
    EKVStatus status = VLK4_STATUS_SUCCESS;
    VLK4SpinLockAcquire(queue->lock, "VLK4EventQueuePushFront");
    if (queue->depth == queue->capacity)
    {
        status = VLK4_STATUS_OUT_OF_RANGE;
    }
    else
    {
        // Adding the capacity before taking 1 keeps the unsigned index from wrapping: with
        // capacity 4, front 0 becomes (0 + 4 - 1) % 4 = 3.
        queue->front = (queue->front + queue->capacity - 1) % queue->capacity;
        queue->depth++;
    }
    queue->entries[queue->front] = {type, value};
    VLK4SpinLockRelease(queue->lock);
    return status;
}

EKVStatus VLK4EventQueuePopFront(VLK4EventQueue* queue, uint32_t* type, uint64_t* value)
{
    if (queue == nullptr)
    {
        return VLK4_STATUS_BAD_PARAMETER;
    }
    EKVStatus status = VLK4_STATUS_FAILED;
    VLK4SpinLockAcquire(queue->lock, "VLK4EventQueuePopFront");
    if (queue->depth > 0)
    {
        const VLK4EventQueueEntry entry = queue->entries[queue->front];
        queue->front = (queue->front + 1) % queue->capacity;
        queue->depth--;
        // Either output may be null; the event is removed all the same.
        if (type != nullptr)
        {
            *type = entry.type;
        }
        if (value != nullptr)
        {
            *value = entry.value;
        }
        status = VLK4_STATUS_SUCCESS;
    }
    VLK4SpinLockRelease(queue->lock);
    return status;
}

EKVStatus VLK4EventQueueClear(VLK4EventQueue* queue)
{
    if (queue == nullptr)
    {
        return VLK4_STATUS_BAD_PARAMETER;
    }
    VLK4SpinLockAcquire(queue->lock, "VLK4EventQueueClear");
    // The old entries stay in the array but can no longer be reached.
    queue->front = 0;
    queue->depth = 0;
    VLK4SpinLockRelease(queue->lock);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4EventQueueDepth(VLK4EventQueue* queue, uint32_t* depth)
{
    if (queue == nullptr || depth == nullptr)
    {
        return VLK4_STATUS_BAD_PARAMETER;
    }
    VLK4SpinLockAcquire(queue->lock, "VLK4EventQueueDepth");
    *depth = queue->depth;
    VLK4SpinLockRelease(queue->lock);
    return VLK4_STATUS_SUCCESS;
}
