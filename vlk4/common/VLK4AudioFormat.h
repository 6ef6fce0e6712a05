#pragma once

#include <cstdint>

// Audio channel layouts at a sample rate; 0 is none.
enum VLK4AudioFormat : uint32_t
{
    VLK4_AudioFormat_Unknown = 0,
    VLK4_AudioFormat_2Channel_48kHz = 1,
    VLK4_AudioFormat_4Channel_48kHz = 2,
    VLK4_AudioFormat_8Channel_48kHz = 3,
    VLK4_AudioFormat_16Channel_48kHz = 4,
    VLK4_AudioFormat_2Channel_96kHz = 5,
    VLK4_AudioFormat_4Channel_96kHz = 6,
    VLK4_AudioFormat_8Channel_96kHz = 7,
    VLK4_AudioFormat_16Channel_96kHz = 8,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4AudioFormatCount = 9;
