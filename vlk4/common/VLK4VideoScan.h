#pragma once

#include <cstdint>

// How a frame is scanned; segmented-frame rasters count as progressive.
enum VLK4VideoScan : uint32_t
{
    VLK4_VideoScan_Unknown = 0,
    VLK4_VideoScan_Progressive = 1,
    VLK4_VideoScan_Interlaced_UpperFirst = 2,
    VLK4_VideoScan_Interlaced_LowerFirst = 3,
};
