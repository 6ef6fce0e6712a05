#pragma once

// The DMA module: runs the program's DMA-transfer and DMA-information messages on the device's DMA
// engines. Device personalities add engine enumerators to the root; when the hardware reaches its
// running state the module asks each of them for its engines, one group per enumerator, and releases
// them again before the hardware stops. One transfer at a time runs on an engine; a second one waits for
// it on the command gate.

#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <cstdint>

inline constexpr uint32_t cVLK4DmaEngineCount = 16;
inline constexpr uint32_t cVLK4DmaGroupCount = cVLK4DmaEngineEnumeratorCount;
// How long a transfer waits for its engine, in microseconds.
inline constexpr uint32_t cVLK4DmaExclusionTimeout = 500000;

typedef EKVStatus (*VLK4DmaInfoFunction)(void* engine, _VLK4DmaInfoMessage* message);
typedef EKVStatus (*VLK4DmaTransferFunction)(void* engine, _VLK4DmaTransferMessage* message);
typedef EKVStatus (*VLK4DmaEngineFunction)(void* engine);

// One engine as its enumerator describes it.
struct _VLK4DmaEngineItem
{
    VLK4DmaInfoFunction info;
    VLK4DmaTransferFunction transfer;
    VLK4DmaEngineFunction interrupt; // service pass, primary interrupt context
    VLK4DmaEngineFunction deferred;  // deferred pass, work loop
    void* engine;
    VLK4Semaphore* exclusion;  // one transfer at a time
    uint32_t exclusionTimeout; // microseconds
    uint64_t sourceMask;       // the engine's interrupt sources
};

EKVStatus VLK4DmaIOInitialize(VLK4Root* root);
