#pragma once

#include <cstdint>

// A track's progress as the sequencer writes it into the control block; filled by the track once per
// pass of the sequencer loop.
struct VLK4SequencerTrackData
{
    uint32_t validSlot;    // the newest slot the track has made valid
    uint32_t completeSlot; // the newest slot the track has seen completed
    uint32_t dropCount;    // the track's own count of dropped periods
};
