#pragma once

#include <cstdint>

// The base of every host-transfer request of the frame tracks.
class VLK4FrameTrackTransfer
{
public:
    VLK4FrameTrackTransfer();
    virtual ~VLK4FrameTrackTransfer();

    void Clear();

    // Out: the number of the transferred buffer.
    uint32_t bufferNumber;
    // The client's own value, kept with the slot and handed back in the buffer status.
    void* context;
};
