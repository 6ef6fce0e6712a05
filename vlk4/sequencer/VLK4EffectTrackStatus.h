#pragma once

#include <cstdint>

// An effect track's progress.
struct VLK4EffectTrackStatus
{
    // Effects handed to the sequencer that have not run yet.
    uint32_t pendingEffects;
    uint32_t lastEffectNumber;
    uint32_t currentEffectNumber;
    uint32_t currentSlot;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
};
