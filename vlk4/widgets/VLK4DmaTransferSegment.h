#pragma once

#include "vlk4/widgets/VLK4DmaTransferBase.h"

#include <cstdint>

// A transfer of equal segments; the first pitch is the distance from one segment to the next.
class VLK4DmaTransferSegment : public VLK4DmaTransferBase
{
public:
    void Clear();

    void* hostAddress = nullptr;
    uint32_t cardAddress = 0;
    uint32_t segmentSize = 0;
    uint32_t firstPitch = 0;
    uint32_t secondPitch = 0;
    uint32_t segmentCount = 0;
    uint8_t flag = 0;
};
