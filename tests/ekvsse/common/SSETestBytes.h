#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Builders of test rows byte by byte, so that the expected layouts are spelled out independently of the
// library's own word helpers.

inline void Put16(std::vector<uint8_t>& out, int word)
{
    out.push_back(static_cast<uint8_t>(word & 0xFF));
    out.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
}

inline void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

inline void Put32LE(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(static_cast<uint8_t>(word >> shift));
    }
}

inline void Put32BE(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(static_cast<uint8_t>(word >> shift));
    }
}

inline uint32_t Get32LE(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// A row repeated: `copies` times the bytes of one pixel.
inline std::vector<uint8_t> Repeat(const std::vector<uint8_t>& pixel, size_t copies)
{
    std::vector<uint8_t> row;
    row.reserve(pixel.size() * copies);
    for (size_t i = 0; i < copies; ++i)
    {
        row.insert(row.end(), pixel.begin(), pixel.end());
    }
    row.shrink_to_fit();
    return row;
}
