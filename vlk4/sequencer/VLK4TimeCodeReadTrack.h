#pragma once

#include "vlk4/sequencer/VLK4RegisterTrack.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"

// Takes the timecode that the blocks read in each clock period. A register track fixed to that one direction.
class VLK4TimeCodeReadTrack : public VLK4RegisterTrack
{
public:
    VLK4TimeCodeReadTrack();
    ~VLK4TimeCodeReadTrack() override;

    virtual EKVStatus TransferTimeCodeData(VLK4TimeCodeReadTrackData* data);
    virtual EKVStatus WaitForTimeCodeData(unsigned milliseconds);
};
