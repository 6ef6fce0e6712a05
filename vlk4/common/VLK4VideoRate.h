#pragma once

#include <cstdint>

// Frame rates, named by the rate in hundredths of a frame per second; 0 is none.
enum VLK4VideoRate : uint32_t
{
    VLK4_VideoRate_Unknown = 0,
    VLK4_VideoRate_1498 = 1,
    VLK4_VideoRate_1500 = 2,
    VLK4_VideoRate_2398 = 3,
    VLK4_VideoRate_2400 = 4,
    VLK4_VideoRate_2500 = 5,
    VLK4_VideoRate_2997 = 6,
    VLK4_VideoRate_3000 = 7,
    VLK4_VideoRate_4795 = 8,
    VLK4_VideoRate_4800 = 9,
    VLK4_VideoRate_5000 = 10,
    VLK4_VideoRate_5994 = 11,
    VLK4_VideoRate_6000 = 12,
    VLK4_VideoRate_9590 = 13,
    VLK4_VideoRate_9600 = 14,
    VLK4_VideoRate_10000 = 15,
    VLK4_VideoRate_11988 = 16,
    VLK4_VideoRate_12000 = 17,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4VideoRateCount = 18;
