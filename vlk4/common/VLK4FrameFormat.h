#pragma once

#include <cstdint>

// How a frame is arranged in a frame buffer, as the frame-buffer blocks name it. The buffer records keep
// and save it; none of their computations reads it. 0 is none.
enum VLK4FrameFormat : uint32_t
{
    VLK4_FrameFormat_Unknown = 0,
    VLK4_FrameFormat_1 = 1,
    VLK4_FrameFormat_2 = 2,
    VLK4_FrameFormat_3 = 3,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4FrameFormatCount = 4;
