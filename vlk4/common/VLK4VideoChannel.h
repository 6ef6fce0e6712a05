#pragma once

#include <cstdint>

// Which channel of a multi-channel raster a stream is (a quarter of a four-channel picture, a half of a
// two-channel one); a single-channel raster is channel 1.
enum VLK4VideoChannel : uint32_t
{
    VLK4_VideoChannel_Unknown = 0,
    VLK4_VideoChannel_1 = 1,
    VLK4_VideoChannel_2 = 2,
    VLK4_VideoChannel_3 = 3,
    VLK4_VideoChannel_4 = 4,
};
