#pragma once

// A bit field of a block's registers: bits shift .. shift + width - 1 of the word at the given offset from
// the block's base, as the register cache takes it (mask and shift).
struct VLK4RegisterField
{
    unsigned word;
    unsigned shift;
    unsigned width;

    constexpr unsigned Mask() const { return (width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1)) << shift; }
};
