#pragma once

#include <cstdint>

// What the sequencer tells a track about the sequence or about one slot. All times count periods of the
// sequence clock (interruptTime) or are the device's and the host's time stamps taken with the clock
// interrupt. Cleared before each use; which fields a call fills depends on the call.
struct VLK4SequencerData
{
    uint32_t state;        // driver state bits
    int64_t time;          // clock periods since the run start
    int64_t interruptTime; // clock interrupt count
    int64_t deviceTime;
    int64_t systemTime;
    int64_t startTime; // clock count at which the sequence entered, or will enter, run
    int64_t stopTime;  // clock count at which the sequence stopped, or will stop
    uint32_t slot;
    uint32_t flushSlot;  // the newest slot that a flush kept
    uint32_t validCount; // clock periods the slot is still to stay current
    uint32_t slotCount;  // clock periods the slot has been current
    uint32_t validSlots; // slots queued to the driver and not yet harvested
    // Status polls that found the driver in each state.
    uint32_t startCount;
    uint32_t fillCount;
    uint32_t runCount;
    uint32_t dropCount;
    uint32_t flushCount;
};
