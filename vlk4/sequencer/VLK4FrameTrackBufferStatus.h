#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

// One buffer of a frame track as its client sees it.
struct VLK4FrameTrackBufferStatus
{
    uint32_t bufferNumber;
    void* context;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
    bool transferQueued;
    bool transferDone;
    EKVStatus transferStatus;
    bool sequenceValid;
    bool sequenceDone;
    EKVStatus sequenceStatus;
    bool complete;
    bool flushed;
    uint32_t deviceAddress;
};
