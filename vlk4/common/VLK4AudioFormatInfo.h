#pragma once

#include "vlk4/common/VLK4AudioFormat.h"
#include "vlk4/common/VLK4AudioRate.h"

#include <cstdint>

// Channel counts and sample rates of the audio formats; 0 for a value the tables do not hold.
class VLK4AudioFormatInfo
{
public:
    virtual ~VLK4AudioFormatInfo() = default;

    static VLK4AudioRate GetAudioRate(VLK4AudioFormat format);
    static uint32_t GetNumberOfChannels(VLK4AudioFormat format);
    static uint32_t GetSamplesPerSecond(VLK4AudioRate rate);
};
