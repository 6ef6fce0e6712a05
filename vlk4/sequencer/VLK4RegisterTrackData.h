#pragma once

#include <cstdint>

// A register track's client data for one slot; the blocks that serve the track may expect a subclass
// and check for it at run time.
class VLK4RegisterTrackData
{
public:
    VLK4RegisterTrackData();
    virtual ~VLK4RegisterTrackData();

    void Clear();

    // Given by the track: congruent to the slot's index modulo the queue size.
    uint32_t mSyncNumber;
    void* mpData;
};
