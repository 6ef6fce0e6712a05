#pragma once

// The engine enumerator of the DMA engines that sit on the device processor's own side. They serve that
// processor, not the host: on the host the enumerator and its engine operations find nothing and answer
// -2.

#include "ekvdriver/vlk4/driver/VLK4DmaIO.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"

// -2; a count given is set to 0.
EKVStatus VLK4FslDmaEngineEnumerator(VLK4Root* root, _VLK4DmaEngineItem* items, uint32_t room,
                                     uint32_t* count);
// -2.
EKVStatus VLK4FslDmaInfo(void* engine, _VLK4DmaInfoMessage* message);
// -2.
EKVStatus VLK4FslDmaTransfer(void* engine, _VLK4DmaTransferMessage* message);
