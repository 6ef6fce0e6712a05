#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

// The fate of one data set of a register track, found by its sync number.
struct VLK4RegisterTrackSyncStatus
{
    uint32_t syncNumber;
    void* data; // the data set's mpData
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
    EKVStatus status;
    bool written;
    bool read;
    bool done;
    bool flushed;
};
