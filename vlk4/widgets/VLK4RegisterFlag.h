#pragma once

#include "vlk4/widgets/VLK4RegisterField.h"

// One-bit fields read and written as flags: the flag lands only after a good read.
inline EKVStatus VLK4ReadFlag(const VLK4RegisterField& field, VLK4RegisterCache* cache, unsigned long base,
                              bool& flag)
{
    unsigned bit = 0;
    const EKVStatus status = field.Read(cache, base, bit);
    if (status == EKV_STATUS_SUCCESS)
    {
        flag = bit != 0;
    }
    return status;
}

inline EKVStatus VLK4WriteFlag(const VLK4RegisterField& field, VLK4RegisterCache* cache, unsigned long base,
                               bool flag)
{
    return field.Write(cache, base, flag ? 1u : 0u);
}

// Sets the bit and, after a good write, clears it again.
inline EKVStatus VLK4PulseFlag(const VLK4RegisterField& field, VLK4RegisterCache* cache, unsigned long base)
{
    const EKVStatus status = field.Write(cache, base, 1);
    if (status < 1)
    {
        return status;
    }
    return field.Write(cache, base, 0);
}
