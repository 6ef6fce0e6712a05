#pragma once

// The descriptor-chain DMA engines of the device's DMA back end (named Nwl in the feature tables). An
// engine is driven through registers relative to its capability register R (R + 0 capability, R + 1
// control and status, R + 2 and R + 3 the chain address, R + 4 and R + 5 the completion words) and
// walks a chain of 32-byte descriptors in host memory that the driver builds for each transfer. The
// platform shell implements these operations (mac/driver), since they need the platform's memory
// descriptors and DMA commands.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <cstdint>

typedef struct _VLK4NwlDma VLK4NwlDma;

// The longest transfer the engines advertise, the descriptors of one chain and the most one descriptor
// carries.
inline constexpr uint64_t cVLK4NwlDmaMaxTransfer = 0x4000000;
inline constexpr uint64_t cVLK4NwlDmaDescriptorCount = cVLK4NwlDmaMaxTransfer / 4096;
inline constexpr uint64_t cVLK4NwlDmaMaxSegment = 0xF000;

// A zeroed engine, enabled; null when memory runs out.
VLK4NwlDma* VLK4NwlDmaOpen();
// Reads the capability register and makes the engine ready (idle): 2; -6 without engine, root or
// register maps; -2 when the engine is not closed, not present, or anything it needs cannot be had (the
// engine is then released).
EKVStatus VLK4NwlDmaConfigure(VLK4NwlDma* engine, VLK4Root* root, uint32_t capabilityRegister);
// Gives back what configuring took and zeroes the engine (closed, disabled): 2; -2 while a transfer
// still runs after 101 checks a millisecond apart; -6 for null.
EKVStatus VLK4NwlDmaRelease(VLK4NwlDma* engine);
// Disables, releases and frees the engine.
void VLK4NwlDmaClose(VLK4NwlDma* engine);
// The reply of a DMA-information message: the direction bit, the card address space and the maximum
// transfer. 2; -6 for null.
EKVStatus VLK4NwlDmaInfo(VLK4NwlDma* engine, _VLK4DmaInfoMessage* message);
// Runs one transfer on the command gate and completes it before returning: the transfer's status.
EKVStatus VLK4NwlDmaTransfer(VLK4NwlDma* engine, _VLK4DmaTransferMessage* message);
// Stops the engine's chain: 2.
EKVStatus VLK4NwlDmaAbort(VLK4NwlDma* engine);
// Service pass, in primary interrupt context: acknowledges a pending interrupt of the engine. 2.
EKVStatus VLK4NwlDmaInterrupt(VLK4NwlDma* engine);
// Deferred pass, on the work loop: ends the running transfer's wait. 2.
EKVStatus VLK4NwlDmaDpc(VLK4NwlDma* engine);
