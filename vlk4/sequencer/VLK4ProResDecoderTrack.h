#pragma once

#include "vlk4/sequencer/VLK4FrameTrack.h"

// A frame track for the ProRes decoder: the block points each slot's initial tasks at the slot's buffer, and
// the client writes each compressed frame into it.
class VLK4ProResDecoderTrack : public VLK4FrameTrack
{
public:
    VLK4ProResDecoderTrack();

    bool TaskInitRequired() override;
};
