#pragma once

#include <cstdint>

// How a displaying channel turns 8-bit samples into 10-bit ones; 0 is none.
enum VLK4FrameBufferPixelDisplayConvert : uint32_t
{
    VLK4_FrameBufferPixelDisplayConvert_Unknown = 0,
    VLK4_FrameBufferPixelDisplayConvert_MSB = 1,
    VLK4_FrameBufferPixelDisplayConvert_b00 = 2,
};
