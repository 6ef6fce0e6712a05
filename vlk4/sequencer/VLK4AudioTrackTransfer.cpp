/*
 * Builds a transfer request and resets it for reuse. The default constructor delegates to the full
 * one, so a single initialiser list sets every member and none starts out undefined.
 */
#include "vlk4/sequencer/VLK4AudioTrackTransfer.h"

VLK4AudioTrackTransfer::VLK4AudioTrackTransfer() : VLK4AudioTrackTransfer(nullptr, 0, 0) {}

VLK4AudioTrackTransfer::VLK4AudioTrackTransfer(void* buffer, uint32_t bufferSize, uint32_t size)
    : hostBuffer(buffer), hostBufferSize(bufferSize), transferSize(size), bufferNumber(0), samplePosition(0),
      context(0), firstAddress(0), firstSize(0), secondAddress(0), secondSize(0), bufferStatus{}
{
}

void VLK4AudioTrackTransfer::Clear()
{
    hostBuffer = nullptr;
    hostBufferSize = 0;
    transferSize = 0;
    bufferNumber = 0;
    samplePosition = 0;
    context = 0;
}
