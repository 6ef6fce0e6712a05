#pragma once

#include "vlk4/sequencer/VLK4AncTrackBuffer.h"
#include "vlk4/sequencer/VLK4FrameTrack.h"

#include <cstdint>

// A frame track for the ancillary-data extractors: the block sets up each slot's buffer for both fields and
// reads back where each field's data starts and how long it is; the client reads each field into a host
// buffer of its own.
class VLK4AncExtractorTrack : public VLK4FrameTrack
{
public:
    VLK4AncExtractorTrack();

    using VLK4FrameTrack::NextTrackBufferDeviceAddress;
    using VLK4FrameTrack::TransferTrackBuffer;

    bool TaskInitRequired() override;
    bool TaskReadRequired() override;

    // Where the two fields of the next slot to transfer lie in device memory, and their sizes.
    virtual EKVStatus NextTrackBufferDeviceAddress(unsigned& field1Address, unsigned& field1Size,
                                                   unsigned& field2Address, unsigned& field2Size);
    // Both fields of the next slot into their host buffers. A field whose rounded size does not fit its host
    // buffer, or whose data the blocks placed outside the slot's buffer, refuses the whole slot with -2: it
    // stays the host's.
    virtual EKVStatus TransferTrackBuffer(VLK4AncTrackBuffer* buffer);

protected:
    uint32_t mSizeAlignMask;
};
