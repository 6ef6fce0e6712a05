#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The entry points through which outside input reaches the ancillary packet parsers. Each takes one
// input as a device would hand it over and runs it through a parser and what a caller does next with the
// result; a broken invariant traps. scripts/fuzz runs them under libFuzzer, and the test suite replays
// the checked-in corpus through them.
struct VLK4AncillaryFuzzTarget
{
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

std::span<const VLK4AncillaryFuzzTarget> VLK4AncillaryFuzzTargets();
// Null for an unknown name.
const VLK4AncillaryFuzzTarget* VLK4AncillaryFuzzTargetNamed(const char* name);
