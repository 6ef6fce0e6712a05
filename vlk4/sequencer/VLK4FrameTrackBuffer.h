#pragma once

#include "vlk4/sequencer/VLK4FrameTrackBufferStatus.h"
#include "vlk4/sequencer/VLK4FrameTrackTransfer.h"

#include <cstdint>

// A frame track's request for one host buffer.
class VLK4FrameTrackBuffer : public VLK4FrameTrackTransfer
{
public:
    VLK4FrameTrackBuffer();

    // The inputs and the number; the buffer status stays.
    void Clear();

    // Out: the slot after the transfer.
    VLK4FrameTrackBufferStatus bufferStatus;
    void* hostBuffer;
    // Bytes available at hostBuffer.
    uint32_t hostBufferSize;
    // In and out: the bytes of data. A capture request of 0 takes the size the blocks read back.
    uint32_t dataSize;
};
