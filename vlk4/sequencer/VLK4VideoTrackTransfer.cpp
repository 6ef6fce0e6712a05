/*
 * Sets up the request that a video track's TransferVideoBuffer reads and fills in.
 */
#include "vlk4/sequencer/VLK4VideoTrackTransfer.h"

VLK4VideoTrackTransfer::VLK4VideoTrackTransfer()
    : hostBuffer(nullptr), transferSize(0), bufferNumber(0), context(0), deviceAddress(0), bufferStatus{}
{
}

VLK4VideoTrackTransfer::VLK4VideoTrackTransfer(void* buffer, uint32_t size)
    : hostBuffer(buffer), transferSize(size), bufferNumber(0), context(0), deviceAddress(0), bufferStatus{}
{
}

// Resets the request and its number; deviceAddress and bufferStatus keep their values.
void VLK4VideoTrackTransfer::Clear()
{
    hostBuffer = nullptr;
    transferSize = 0;
    bufferNumber = 0;
    context = 0;
}
