#pragma once

#include <cstdint>

// How audio samples are packed in the audio buffers; 0 is none.
enum VLK4SampleFormat : uint32_t
{
    VLK4_SampleFormat_Unknown = 0,
    // One sample in a 32-bit word.
    VLK4_SampleFormat_1Sample_32Bit = 1,
    // 24-bit samples, four to a group.
    VLK4_SampleFormat_4Sample_24Bit = 2,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4SampleFormatCount = 3;
