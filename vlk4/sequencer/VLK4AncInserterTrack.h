#pragma once

#include "vlk4/sequencer/VLK4AncTrackBuffer.h"
#include "vlk4/sequencer/VLK4FrameTrack.h"

#include <cstdint>

// A frame track for the ancillary-data inserters: the client's two fields are packed one after the other at
// the start of the slot's buffer, and at each queueing the block writes where each starts and how long it
// is.
class VLK4AncInserterTrack : public VLK4FrameTrack
{
public:
    VLK4AncInserterTrack();

    using VLK4FrameTrack::TransferTrackBuffer;

    bool TaskWriteRequired() override;

    // Both fields into the next slot. A field whose rounded size does not fit its host buffer refuses the
    // whole slot with -2 (it stays the host's); one that does not fit the slot's buffer is left out, seen as
    // a device address of 0 and by the block as a size of 0.
    virtual EKVStatus TransferTrackBuffer(VLK4AncTrackBuffer* buffer);

protected:
    uint32_t mSizeAlignMask;
};
