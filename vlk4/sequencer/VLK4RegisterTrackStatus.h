#pragma once

#include <cstdint>

// A register track's progress.
struct VLK4RegisterTrackStatus
{
    uint32_t validSlots;    // offered to the sequencer
    uint32_t writtenSlots;  // of those, holding a client's data set (sync write)
    uint32_t readableSlots; // finished and not yet taken by the client (sync read)
    uint32_t lastSyncNumber;
    uint32_t currentSyncNumber;
    uint32_t currentSlot;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
};
