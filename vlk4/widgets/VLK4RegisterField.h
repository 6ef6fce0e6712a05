#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4RegisterCache.h"

// A bit field of a block's register: its word from the block's register base, its lowest bit and its
// width. Blocks name their registers once as constant fields and read and write them through the
// register cache with these, so no raw mask or shift is spread through a block's code.
struct VLK4RegisterField
{
    unsigned word;
    unsigned shift;
    unsigned width;

    constexpr unsigned Mask() const { return (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u) << shift; }

    // The value lands in value only when the read succeeds; the read's status either way.
    EKVStatus Read(VLK4RegisterCache* cache, unsigned long base, unsigned& value) const
    {
        unsigned read = 0;
        const EKVStatus status =
            cache->RegisterRead(static_cast<unsigned>(base) + word, &read, Mask(), shift);
        if (status > 0)
        {
            value = read;
        }
        return status;
    }

    EKVStatus Write(VLK4RegisterCache* cache, unsigned long base, unsigned value) const
    {
        return cache->RegisterWrite(static_cast<unsigned>(base) + word, value, Mask(), shift);
    }
};

// A whole 32-bit register.
constexpr VLK4RegisterField VLK4WholeRegister(unsigned word)
{
    return {word, 0, 32};
}
