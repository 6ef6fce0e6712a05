#pragma once

#include <cstdint>

// Sensor rasters of the RAW formats, named after the sensor width and the family of video formats that
// carries them; 0 is none.
enum VLK4BayerFormat : uint32_t
{
    VLK4_BayerFormat_Unknown = 0,
    VLK4_BayerFormat_3840_CbFrm = 1,
    VLK4_BayerFormat_3840_CbSim = 2,
    VLK4_BayerFormat_3840_CbDeb = 3,
    VLK4_BayerFormat_4096_CbFrm = 4,
    VLK4_BayerFormat_4096_CbSim = 5,
    VLK4_BayerFormat_4096_CbDeb = 6,
    VLK4_BayerFormat_4096_VxSen = 7,
    VLK4_BayerFormat_3840_VxDeb = 8,
    VLK4_BayerFormat_4096_VxDeb = 9,
    VLK4_BayerFormat_4096_VxDeb2 = 10,
    VLK4_BayerFormat_3840_VxFrm = 11,
    VLK4_BayerFormat_4096_VxFrm = 12,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4BayerFormatCount = 13;
