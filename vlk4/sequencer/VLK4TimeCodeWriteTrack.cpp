/*
 * Switches sync write mode on once, at construction, then forwards the client's transfers and
 * waits to the register track's write calls.
 */
#include "vlk4/sequencer/VLK4TimeCodeWriteTrack.h"

VLK4TimeCodeWriteTrack::VLK4TimeCodeWriteTrack()
{
    mTrackType = VLK4_SequencerTrackType_TimeCodeWrite;
    SetSyncWriteMode(true);
}

VLK4TimeCodeWriteTrack::~VLK4TimeCodeWriteTrack() = default;

EKVStatus VLK4TimeCodeWriteTrack::TransferTimeCodeData(VLK4TimeCodeWriteTrackData* data)
{
    return TransferWriteData(data);
}

EKVStatus VLK4TimeCodeWriteTrack::WaitForTimeCodeData(unsigned milliseconds)
{
    return WaitForWriteData(milliseconds);
}
