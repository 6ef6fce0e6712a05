#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

// One slot of a frame track, and one entry of its history.
struct VLK4FrameTrackSlotInfo
{
    uint32_t slotIndex;
    uint32_t deviceAddress;
    uint32_t bufferSize;
    uint32_t dataOffset1;
    uint32_t dataOffset2;
    uint32_t dataSize1;
    uint32_t dataSize2;
    uint32_t bufferNumber; // all ones until numbered
    void* context;
    bool transferQueued;
    bool transferDone;
    EKVStatus transferStatus;
    uint32_t sequencerReady; // 0: the host's; 1: the sequencer's
    bool sequenceValid;
    bool sequenceDone;
    EKVStatus sequenceStatus;
    bool flushed;
    bool complete;
    uint32_t slotCount;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
};
