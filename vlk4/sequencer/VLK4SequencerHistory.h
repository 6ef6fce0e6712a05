#pragma once

#include "vlk4/sequencer/VLK4SequencerState.h"

#include <cstdint>

// One finished slot as the sequencer keeps it.
struct VLK4SequencerHistory
{
    VLK4SequencerState state; // of the driver when the slot ran
    int64_t time;             // the slot's interruptTime less the run start
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
    uint32_t slotCount;
    bool done;    // the slot completed
    bool flushed; // a flush discarded the slot
};
