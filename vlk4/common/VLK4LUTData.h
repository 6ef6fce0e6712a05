#pragma once

#include <cstdint>

// The curve of one LUT channel, as a few parameters: a line from the low to the high level over the
// inputs 0..4095 (or two lines through the knee), shaped by a power between the levels and moved by
// an offset. A plain value.
struct VLK4LUTData
{
    double power;
    double high;
    double low;
    double offset;
    double kneeInput;
    double kneeOutput;
    int kneeEnabled;
    uint32_t checksum;
};
