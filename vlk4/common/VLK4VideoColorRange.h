#pragma once

#include <cstdint>

// Code range of a video stream: SMPTE (head- and footroom kept free) or the full range; 0 is none.
enum VLK4VideoColorRange : uint32_t
{
    VLK4_VideoColorRange_Unknown = 0,
    VLK4_VideoColorRange_SMPTE = 1,
    VLK4_VideoColorRange_Full = 2,
};
