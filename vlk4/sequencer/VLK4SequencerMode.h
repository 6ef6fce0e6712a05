#pragma once

#include <cstdint>

enum VLK4SequencerMode : uint32_t
{
    // The sequencer's thread queues every slot anew with a valid count, the driver waits for a valid
    // slot, and the host harvests the finished ones.
    VLK4_SequencerMode_ValidWait = 1,
    // The slots are written once while preparing and the driver cycles through them by itself: no
    // thread, no history, no control block.
    VLK4_SequencerMode_FreeRun = 2,
};
