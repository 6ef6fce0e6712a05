/*
 * Starts as a capture track, with tasks initialised up front and read back after running.
 */
#include "vlk4/sequencer/VLK4ProResEncoderTrack.h"

VLK4ProResEncoderTrack::VLK4ProResEncoderTrack()
{
    mTrackType = VLK4_SequencerTrackType_ProResEncoder;
    mCaptureMode = true;
}

bool VLK4ProResEncoderTrack::TaskInitRequired()
{
    return true;
}

bool VLK4ProResEncoderTrack::TaskReadRequired()
{
    return true;
}
