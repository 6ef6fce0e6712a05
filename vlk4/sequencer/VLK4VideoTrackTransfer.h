#pragma once

#include "vlk4/sequencer/VLK4VideoTrackBufferStatus.h"

#include <cstdint>

// A client's request for one host transfer of a video track.
class VLK4VideoTrackTransfer
{
public:
    VLK4VideoTrackTransfer();
    VLK4VideoTrackTransfer(void* buffer, uint32_t size);
    virtual ~VLK4VideoTrackTransfer() = default;

    // The inputs and the number; the device address and the buffer status stay.
    void Clear();

    // Host memory of the frame; null lets the slot pass without moving data.
    void* hostBuffer;
    uint32_t transferSize;
    // Out: the number of the transferred frame.
    uint32_t bufferNumber;
    // The client's own value, kept with the slot and handed back in the buffer status.
    uint64_t context;
    // Out: where the slot's frame buffer lies in device memory.
    uint32_t deviceAddress;
    // Out: the slot after the transfer.
    VLK4VideoTrackBufferStatus bufferStatus;
};
