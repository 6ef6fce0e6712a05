#pragma once

#include "vlk4/sequencer/VLK4RegisterTrack.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

// Hands one timecode per clock period to the blocks that insert, burn in or send it. A register track fixed
// to that one direction.
class VLK4TimeCodeWriteTrack : public VLK4RegisterTrack
{
public:
    VLK4TimeCodeWriteTrack();
    ~VLK4TimeCodeWriteTrack() override;

    virtual EKVStatus TransferTimeCodeData(VLK4TimeCodeWriteTrackData* data);
    virtual EKVStatus WaitForTimeCodeData(unsigned milliseconds);
};
