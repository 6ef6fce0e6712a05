/*
 * Starts an ancillary-data request with neither field present and returns it to that state for
 * reuse.
 */
#include "vlk4/sequencer/VLK4AncTrackBuffer.h"

VLK4AncTrackBuffer::VLK4AncTrackBuffer()
    : field1HostBuffer(nullptr), field1HostBufferSize(0), field1DataSize(0), field2HostBuffer(nullptr),
      field2HostBufferSize(0), field2DataSize(0), field1DeviceAddress(0),
      field2DeviceAddress(0), bufferStatus{}
{
}

void VLK4AncTrackBuffer::Clear()
{
    // The base name is spelled out because a plain Clear() would call this function again without
    // end.
    VLK4FrameTrackTransfer::Clear();
    field1HostBuffer = nullptr;
    field1HostBufferSize = 0;
    field1DataSize = 0;
    field2HostBuffer = nullptr;
    field2HostBufferSize = 0;
    field2DataSize = 0;
    field1DeviceAddress = 0;
    field2DeviceAddress = 0;
}
