#pragma once

#include <cstdint>

// What the RAW calibration block gathers against its levels: the two counts and a 34-bit sum per Bayer
// colour.
struct VLK4RawCalibrationData
{
    uint32_t blackLevel = 0;
    uint32_t saturationLevel = 0;
    uint32_t blackLevelCount = 0;
    uint32_t saturationLevelCount = 0;
    uint64_t green1Sum = 0;
    uint64_t green2Sum = 0;
    uint64_t redSum = 0;
    uint64_t blueSum = 0;
};
