/*
 * Switches sync read mode on once, at construction, then forwards the client's transfers and waits
 * to the register track's read calls.
 */
#include "vlk4/sequencer/VLK4TimeCodeReadTrack.h"

VLK4TimeCodeReadTrack::VLK4TimeCodeReadTrack()
{
    mTrackType = VLK4_SequencerTrackType_TimeCodeRead;
    SetSyncReadMode(true);
}

VLK4TimeCodeReadTrack::~VLK4TimeCodeReadTrack() = default;

EKVStatus VLK4TimeCodeReadTrack::TransferTimeCodeData(VLK4TimeCodeReadTrackData* data)
{
    return TransferReadData(data);
}

EKVStatus VLK4TimeCodeReadTrack::WaitForTimeCodeData(unsigned milliseconds)
{
    return WaitForReadData(milliseconds);
}
