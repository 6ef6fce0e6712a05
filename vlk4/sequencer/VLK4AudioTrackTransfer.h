#pragma once

#include "vlk4/sequencer/VLK4AudioTrackBufferStatus.h"

#include <cstdint>

// A client's request for one host transfer of an audio track.
class VLK4AudioTrackTransfer
{
public:
    VLK4AudioTrackTransfer();
    VLK4AudioTrackTransfer(void* buffer, uint32_t bufferSize, uint32_t size);
    virtual ~VLK4AudioTrackTransfer() = default;

    // The inputs, the number and the sample position; the spans and the buffer status stay.
    void Clear();

    // Host memory of the audio; null lets the slot pass without moving data.
    void* hostBuffer;
    uint32_t hostBufferSize;
    // Playback: the bytes offered. Out: the bytes transferred.
    uint32_t transferSize;
    // Out: the number of the transferred audio and the running sample count at its start.
    uint32_t bufferNumber;
    uint64_t samplePosition;
    // The client's own value, kept with the slot and handed back in the buffer status.
    uint64_t context;
    // Out: the device spans of the transfer (the second where the audio wraps at the ring's end).
    uint32_t firstAddress;
    uint32_t firstSize;
    uint32_t secondAddress;
    uint32_t secondSize;
    // Out: the slot after the transfer.
    VLK4AudioTrackBufferStatus bufferStatus;
};
