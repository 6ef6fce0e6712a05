#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes no two seeds share and no copy by accident reproduces: a transfer that moves the wrong span, drops
// a piece or repeats one shows as a mismatch.
inline std::vector<uint8_t> EKVTestPattern(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& byte : bytes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    return bytes;
}
