#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

// One slot of an audio track, and one entry of its history.
struct VLK4AudioTrackSlotInfo
{
    uint32_t slotIndex;
    void* hostBuffer;
    uint32_t hostBufferSize;
    uint32_t transferSize; // whole samples
    uint32_t bufferNumber; // all ones until numbered
    uint64_t samplePosition;
    uint32_t sampleCount;
    uint64_t context;
    uint32_t ringOffset;
    int32_t drift; // samples
    bool resync;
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
