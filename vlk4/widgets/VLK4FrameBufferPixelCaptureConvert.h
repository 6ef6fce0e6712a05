#pragma once

#include <cstdint>

// How a capturing channel turns 10-bit samples into 8-bit ones; 0 is none.
enum VLK4FrameBufferPixelCaptureConvert : uint32_t
{
    VLK4_FrameBufferPixelCaptureConvert_Unknown = 0,
    // The eight most significant bits.
    VLK4_FrameBufferPixelCaptureConvert_MSB = 1,
    // Two zero bits below the eight.
    VLK4_FrameBufferPixelCaptureConvert_b00 = 2,
};
