#pragma once

#include <cstdint>

// Colorimetry of a display timing: SMPTE 170M for the SD HDMI timings, ITU-R BT.709 for the others; the
// unknown timing names none.
enum VLK4VesaColorimetry : uint32_t
{
    VLK4_VesaColorimetry_SMPTE170M = 1,
    VLK4_VesaColorimetry_ITU709 = 2,
    VLK4_VesaColorimetry_Unknown = 8,
};
