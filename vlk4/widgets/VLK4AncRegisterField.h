#pragma once

// One bit field of the ancillary extractor and inserter blocks: the word from the block base, the lowest
// bit and the width. Both generations of each block read and write their registers through these, so the
// layout is written down once.
struct VLK4AncRegisterField
{
    unsigned word;
    unsigned shift;
    unsigned width;

    constexpr unsigned Mask() const { return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u) << shift; }
};

// A register of the blocks by its word and the name the hardware documentation gives it.
struct VLK4AncRegisterWord
{
    unsigned word;
    const char* name;
};

// A field by name, for the layout's tables.
struct VLK4AncNamedField
{
    const char* name;
    VLK4AncRegisterField field;
};
