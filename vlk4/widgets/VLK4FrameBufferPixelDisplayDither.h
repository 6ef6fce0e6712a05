#pragma once

#include <cstdint>

// How a displaying channel drops sample bits; 0 is none.
enum VLK4FrameBufferPixelDisplayDither : uint32_t
{
    VLK4_FrameBufferPixelDisplayDither_Unknown = 0,
    VLK4_FrameBufferPixelDisplayDither_Round = 1,
    VLK4_FrameBufferPixelDisplayDither_Truncate = 2,
};
