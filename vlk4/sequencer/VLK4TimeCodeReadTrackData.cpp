/*
 * Starts a read record with no valid timecode and brings it back to that state for reuse.
 */
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"

VLK4TimeCodeReadTrackData::VLK4TimeCodeReadTrackData()
    : mTimeCodeValid(false), mTimeCodeLow(0), mTimeCodeHigh(0)
{
}

VLK4TimeCodeReadTrackData::~VLK4TimeCodeReadTrackData() = default;

void VLK4TimeCodeReadTrackData::Clear()
{
    VLK4RegisterTrackData::Clear();
    mTimeCodeValid = false;
    mTimeCodeLow = 0;
    mTimeCodeHigh = 0;
}
