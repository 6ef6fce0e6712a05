#pragma once

#include <cstdint>

// Whether the HDMI receiver runs in its 4K mode; 0 is no status.
enum VLK4HDMI4KStatus : int32_t
{
    VLK4_HDMI4KStatus_Unknown = 0,
    VLK4_HDMI4KStatus_4K = 1,
    VLK4_HDMI4KStatus_Non4K = 2,
};
