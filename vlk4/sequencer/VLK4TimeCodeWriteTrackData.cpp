/*
 * Starts a write record with both timecode words at zero and brings it back there for reuse.
 */
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

VLK4TimeCodeWriteTrackData::VLK4TimeCodeWriteTrackData() : mTimeCodeLow(0), mTimeCodeHigh(0) {}

VLK4TimeCodeWriteTrackData::~VLK4TimeCodeWriteTrackData() = default;

void VLK4TimeCodeWriteTrackData::Clear()
{
    VLK4RegisterTrackData::Clear();
    mTimeCodeLow = 0;
    mTimeCodeHigh = 0;
}
