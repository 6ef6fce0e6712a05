#pragma once

#include <cstdint>

// RGB quantisation range of a display timing: limited for the HDMI timings, full for the computer
// timings; the unknown timing names none.
enum VLK4VesaRGBQuantization : uint32_t
{
    VLK4_VesaRGBQuantization_Limited = 1,
    VLK4_VesaRGBQuantization_Full = 2,
    VLK4_VesaRGBQuantization_Unknown = 3,
};
