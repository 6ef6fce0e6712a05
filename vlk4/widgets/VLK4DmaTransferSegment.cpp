/*
 * Returns a segmented request to its initial state, with base fields and geometry zeroed.
 */
#include "vlk4/widgets/VLK4DmaTransferSegment.h"

void VLK4DmaTransferSegment::Clear()
{
    VLK4DmaTransferBase::Clear();
    hostAddress = nullptr;
    cardAddress = 0;
    segmentSize = 0;
    firstPitch = 0;
    secondPitch = 0;
    segmentCount = 0;
    flag = 0;
}
