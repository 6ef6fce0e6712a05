#pragma once

#include <cstdint>

// A DMA transfer request as callers hand it to the DMA block. The request belongs to the caller; the
// block keeps nothing of it after the call.
class VLK4DmaTransferBase
{
public:
    // Host memory to card memory.
    static constexpr uint32_t kSystemToCard = 1;
    // Card memory to host memory.
    static constexpr uint32_t kCardToSystem = 2;

    VLK4DmaTransferBase() = default;
    virtual ~VLK4DmaTransferBase() = default;

    void Clear();

    uint32_t direction = 0;
    uint32_t reserved0 = 0;
    uint32_t reserved1 = 0;
};
