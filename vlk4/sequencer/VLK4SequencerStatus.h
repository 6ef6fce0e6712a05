/*
 * A plain record pairing one derived state with clock times and counters; without default
 * initializers, a local one holds indeterminate values until filled.
 */
#pragma once

#include "vlk4/sequencer/VLK4SequencerState.h"

#include <cstdint>

// The sequence as the sequencer last saw it.
struct VLK4SequencerStatus
{
    VLK4SequencerState state;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
    int64_t startTime;
    int64_t stopTime;
    uint32_t validSlots;
    uint32_t startCount;
    uint32_t fillCount;
    uint32_t runCount;
    uint32_t dropCount;
    uint32_t flushCount;
};
