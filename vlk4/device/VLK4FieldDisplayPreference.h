#pragma once

#include <cstdint>

// A hint for register browsers on how to show a field's value; nothing in the library acts on it.
enum VLK4FieldDisplayPreference : uint32_t
{
    VLK4_FieldDisplayPreference_Hexadecimal = 0,
    VLK4_FieldDisplayPreference_Decimal = 1,
};
