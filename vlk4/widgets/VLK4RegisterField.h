#pragma once

// A bit field of a block register: word offset from the block's base, lowest bit and width.
struct VLK4RegisterField
{
    unsigned word;
    unsigned shift;
    unsigned width;

    constexpr unsigned Mask() const { return width >= 32 ? 0xFFFFFFFFu : (((1u << width) - 1u) << shift); }
};
