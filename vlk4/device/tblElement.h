#pragma once

#include <cstdint>

// One coefficient-RAM write: the word offset inside a coefficient table and the word written there.
struct tblElement
{
    uint32_t reg;
    uint32_t value;
};
