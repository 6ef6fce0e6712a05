/*
 * Starts and resets the fields common to all requests; Clear is not virtual, so the static type
 * decides.
 */
#include "vlk4/sequencer/VLK4FrameTrackTransfer.h"

VLK4FrameTrackTransfer::VLK4FrameTrackTransfer() : bufferNumber(0), context(nullptr) {}

VLK4FrameTrackTransfer::~VLK4FrameTrackTransfer() = default;

void VLK4FrameTrackTransfer::Clear()
{
    bufferNumber = 0;
    context = nullptr;
}
