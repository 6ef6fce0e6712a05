#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

// One slot of a video track, and one entry of its history.
struct VLK4VideoTrackSlotInfo
{
    uint32_t slotIndex;
    void* hostBuffer;
    uint32_t transferSize;
    uint32_t bufferNumber; // all ones until numbered
    uint64_t context;
    uint32_t deviceAddress;
    uint32_t frameSize;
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
