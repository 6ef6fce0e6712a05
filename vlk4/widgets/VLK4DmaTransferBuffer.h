#pragma once

#include "vlk4/widgets/VLK4DmaTransferBase.h"

#include <cstdint>

// One contiguous range moved between host memory and card memory.
class VLK4DmaTransferBuffer : public VLK4DmaTransferBase
{
public:
    void Clear();

    void* hostAddress = nullptr;
    uint32_t cardAddress = 0;
    uint32_t byteCount = 0;
};
