#pragma once

#include <cstdint>

// How the two fields of an interlaced frame lie in a frame buffer; 0 is none.
enum VLK4FieldFormat : uint32_t
{
    VLK4_FieldFormat_Unknown = 0,
    // The lines of the two fields alternate, as in the picture.
    VLK4_FieldFormat_Interleaved = 1,
    // All lines of the first field, then all lines of the second.
    VLK4_FieldFormat_Separate = 2,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4FieldFormatCount = 3;
