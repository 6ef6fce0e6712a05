/*
 * Returns a contiguous-range request to its initial state, base fields included.
 */
#include "vlk4/widgets/VLK4DmaTransferBuffer.h"

void VLK4DmaTransferBuffer::Clear()
{
    VLK4DmaTransferBase::Clear();
    hostAddress = nullptr;
    cardAddress = 0;
    byteCount = 0;
}
