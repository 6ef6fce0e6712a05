/*
 * Starts as a playback track and asks for each slot's initial tasks.
 */
#include "vlk4/sequencer/VLK4ProResDecoderTrack.h"

VLK4ProResDecoderTrack::VLK4ProResDecoderTrack()
{
    mTrackType = VLK4_SequencerTrackType_ProResDecoder;
    mCaptureMode = false;
}

bool VLK4ProResDecoderTrack::TaskInitRequired()
{
    return true;
}
