#pragma once

#include "vlk4/common/VLK4SampleFormat.h"

#include <cstdint>

// How audio samples are packed; 0 for a sample format other than 1 and 2.
class VLK4SampleFormatInfo
{
public:
    virtual ~VLK4SampleFormatInfo() = default;

    static uint32_t GetBytesPerSample(VLK4SampleFormat format);
    static uint32_t GetSamplesPerChannel(VLK4SampleFormat format);
    // Samples times bytes per sample, as a 32-bit product.
    static uint32_t ConvertSamplesToBytes(VLK4SampleFormat format, uint32_t samples);
    // Whole samples within the bytes.
    static uint32_t ConvertBytesToSamples(VLK4SampleFormat format, uint32_t bytes);
};
