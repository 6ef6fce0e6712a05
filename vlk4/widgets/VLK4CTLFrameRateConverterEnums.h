#pragma once

#include <cstdint>

// The SDI transport the converter module reports for its input; 0 when it was not read.
enum VLK4CTLFrameRateConverterSdiTransport : uint32_t
{
    VLK4_CTLFrameRateConverterSdiTransport_Unknown = 0,
    VLK4_CTLFrameRateConverterSdiTransport_1 = 1,
    VLK4_CTLFrameRateConverterSdiTransport_2 = 2,
    VLK4_CTLFrameRateConverterSdiTransport_3 = 3,
    VLK4_CTLFrameRateConverterSdiTransport_4 = 4,
};

// The module's settings for one output format.
struct frcOutput_t
{
    uint32_t frameRateCode;
    int32_t standardCode;
    uint16_t firstFormatCode;
    uint16_t secondFormatCode;
};
