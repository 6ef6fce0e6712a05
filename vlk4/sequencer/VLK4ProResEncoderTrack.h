#pragma once

#include "vlk4/sequencer/VLK4FrameTrack.h"

// A frame track for the ProRes encoder: the block points each slot's initial tasks at the slot's buffer and
// reads back each encoded frame's size, which the client takes with a capture transfer of size 0.
class VLK4ProResEncoderTrack : public VLK4FrameTrack
{
public:
    VLK4ProResEncoderTrack();

    bool TaskInitRequired() override;
    bool TaskReadRequired() override;
};
