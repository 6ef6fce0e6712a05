#pragma once

#include <cstdint>

// What the HD HDMI output's transmitter sends; 0 is none.
enum VLK4HDMIOutPixelFormat : int32_t
{
    VLK4_HDMIOutPixelFormat_None = 0,
    // No colour conversion in the transmitter.
    VLK4_HDMIOutPixelFormat_YCbCr422 = 1,
    VLK4_HDMIOutPixelFormat_RGB8Full = 2,
    VLK4_HDMIOutPixelFormat_RGB8Limited = 3,
    VLK4_HDMIOutPixelFormat_RGB10Full = 4,
    VLK4_HDMIOutPixelFormat_RGB10Limited = 5,
};
