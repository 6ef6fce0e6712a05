#pragma once

#include <cstdint>

// The host's view of a sequence, derived from the driver's state bits.
enum VLK4SequencerState : uint32_t
{
    VLK4_SequencerState_Unknown = 0,
    VLK4_SequencerState_Open = 2,
    VLK4_SequencerState_Closed = 3,
    VLK4_SequencerState_Start = 4,
    VLK4_SequencerState_Stop = 5,
    VLK4_SequencerState_Fill = 6,
    VLK4_SequencerState_Flush = 7,
    VLK4_SequencerState_Run = 8,
    VLK4_SequencerState_Drop = 9,
    VLK4_SequencerState_Error = 10,
};

// The driver's state bits of a sequence; anything else (no bit, several, or a negative word, which the
// driver shows as dead) is not a state.
enum : uint32_t
{
    VLK4_SequencerDriverState_Open = 0x01,
    VLK4_SequencerDriverState_Start = 0x02,
    VLK4_SequencerDriverState_Fill = 0x04,
    VLK4_SequencerDriverState_Run = 0x08,
    VLK4_SequencerDriverState_Flush = 0x10,
    VLK4_SequencerDriverState_Stop = 0x20,
    VLK4_SequencerDriverState_Drop = 0x40,
};
