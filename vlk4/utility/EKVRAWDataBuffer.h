#pragma once

#include "ekvstuff/common/EKVBuffer.h"

#include <cstdint>

// One frame slot of the recording engine: the frame's video, audio and ancillary data, its device frame
// number and its RAW geometry. Slots are allocated once and only pointers to them travel through the ring.
class EKVRAWDataBuffer
{
public:
    EKVRAWDataBuffer() = default;
    virtual ~EKVRAWDataBuffer() = default;

    EKVRAWDataBuffer(const EKVRAWDataBuffer&) = delete;
    EKVRAWDataBuffer& operator=(const EKVRAWDataBuffer&) = delete;

    EKVBuffer videoBuffer; // the RAW frame; its data size counts the valid bytes
    EKVBuffer audioBuffer; // the frame's audio samples, head then tail
    EKVBuffer ancBuffer;   // the frame's ancillary data, or the camera's 8-byte time code block
    uint32_t frameNumber = 0;
    uint32_t pixelFormat = 0; // a VLK4PixelFormat
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rowBytes = 0;
    // False when a transfer of the frame failed: the slot then holds pieces of several frames and is given
    // back unwritten.
    bool complete = true;
    // Whether the recording flag was set when the frame arrived: a frame belongs to the recording that ran
    // when it came, however late the writer gets to it.
    bool record = false;
    // The engine's number of the clip the frame belongs to, 0 when it was not recorded.
    uint32_t clip = 0;
};
