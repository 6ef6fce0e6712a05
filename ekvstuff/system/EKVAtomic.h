#pragma once

#include <cstdint>

// Atomic operations on 32-bit integers and pointers, each a full memory barrier.
// The targets may live in memory shared between processes.
class EKVAtomic
{
public:
    virtual ~EKVAtomic() = default;

    // Add 1 or -1 and return the new value.
    static int32_t Increment(int32_t* target);
    static uint32_t Increment(uint32_t* target);
    static int32_t Decrement(int32_t* target);
    static uint32_t Decrement(uint32_t* target);

    // Store the new value and return the value held before.
    static uint32_t Exchange(uint32_t* target, uint32_t value);
    static int32_t Exchange(int32_t* target, int32_t value);
    static void* Exchange(void** target, void* value);
};
