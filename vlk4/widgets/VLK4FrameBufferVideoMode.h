#pragma once

#include <cstdint>

// What a frame-buffer channel does with its frames; 0 is none.
enum VLK4FrameBufferVideoMode : uint32_t
{
    VLK4_FrameBufferVideoMode_Unknown = 0,
    VLK4_FrameBufferVideoMode_Disable = 1,
    VLK4_FrameBufferVideoMode_Capture = 2,
    VLK4_FrameBufferVideoMode_Display = 3,
};
