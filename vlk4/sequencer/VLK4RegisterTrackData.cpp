/*
 * Sets a data set to zero and null; mpData is dropped, never freed.
 */
#include "vlk4/sequencer/VLK4RegisterTrackData.h"

VLK4RegisterTrackData::VLK4RegisterTrackData() : mSyncNumber(0), mpData(nullptr) {}

VLK4RegisterTrackData::~VLK4RegisterTrackData() = default;

void VLK4RegisterTrackData::Clear()
{
    mSyncNumber = 0;
    mpData = nullptr;
}
