#pragma once

#include "vlk4/sequencer/VLK4FrameTrackBufferStatus.h"
#include "vlk4/sequencer/VLK4FrameTrackTransfer.h"

#include <cstdint>

// An ancillary-data track's request: the two fields of one frame's ancillary data, each in a host buffer of
// its own. Sizes move rounded up to whole 4-byte words, so each host buffer holds its data size so rounded.
class VLK4AncTrackBuffer : public VLK4FrameTrackTransfer
{
public:
    VLK4AncTrackBuffer();

    // Every field but the buffer status.
    void Clear();

    // Null: the field is not moved.
    void* field1HostBuffer;
    uint32_t field1HostBufferSize;
    // Extractor: out; inserter: in.
    uint32_t field1DataSize;
    void* field2HostBuffer;
    uint32_t field2HostBufferSize;
    uint32_t field2DataSize;
    // Out: where each field's data lay in device memory as moved; 0 when it was not moved.
    uint32_t field1DeviceAddress;
    uint32_t field2DeviceAddress;
    // Out: the slot after the transfer.
    VLK4FrameTrackBufferStatus bufferStatus;
};
