/*
 * Starts a host-buffer request out empty and empties it again for reuse, base fields included.
 */
#include "vlk4/sequencer/VLK4FrameTrackBuffer.h"

VLK4FrameTrackBuffer::VLK4FrameTrackBuffer()
    : bufferStatus{}, hostBuffer(nullptr), hostBufferSize(0), dataSize(0)
{
}

void VLK4FrameTrackBuffer::Clear()
{
    VLK4FrameTrackTransfer::Clear();
    hostBuffer = nullptr;
    hostBufferSize = 0;
    dataSize = 0;
}
