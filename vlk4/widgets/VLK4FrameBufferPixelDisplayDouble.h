#pragma once

#include <cstdint>

// Whether a displaying channel shows every pixel twice; 0 is none.
enum VLK4FrameBufferPixelDisplayDouble : uint32_t
{
    VLK4_FrameBufferPixelDisplayDouble_Unknown = 0,
    VLK4_FrameBufferPixelDisplayDouble_Off = 1,
    VLK4_FrameBufferPixelDisplayDouble_On = 2,
};
