#pragma once

#include "vlk4/driver/VLK4RegisterIndexRow.h"

// The external reference detector's status word, word 4 of the dual and the Kelpo sync generators, as both
// describe it.
namespace VLK4ExternalReferenceIndex
{

using VLK4RegisterIndexRows::Field;
using VLK4RegisterIndexRows::Register;
using VLK4RegisterIndexRows::Value;

// clang-format off
inline constexpr VLK4RegisterIndexRow cRows[] = {
    Register(4, "ExternalRefStatus"),
        Field(0, 3, "Lines"), Value(0, "Invalid"), Value(1, "486"), Value(2, "576"), Value(3, "720"),
            Value(4, "1080"),
        Field(4, 4, "fps"), Value(0, "Invalid"), Value(1, "ExternalRef fps 6000"),
            Value(2, "ExternalRef fps 5994"), Value(3, "ExternalRef fps 3000"),
            Value(4, "ExternalRef fps 2997"), Value(5, "ExternalRef fps 2500"),
            Value(6, "ExternalRef fps 2400"), Value(7, "ExternalRef fps 2398"),
            Value(8, "ExternalRef fps 5000"),
        Field(12, 1, "Progressive"), Value(0, "Interlaced"), Value(1, "Progressive"),
};
// clang-format on

} // namespace VLK4ExternalReferenceIndex
