#pragma once

#include <cstdint>

// Audio sample rates; 0 is none.
enum VLK4AudioRate : uint32_t
{
    VLK4_AudioRate_Unknown = 0,
    VLK4_AudioRate_48kHz = 1,
    VLK4_AudioRate_96kHz = 2,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4AudioRateCount = 3;
