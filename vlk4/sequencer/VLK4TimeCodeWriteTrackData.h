#pragma once

#include "vlk4/sequencer/VLK4RegisterTrackData.h"

#include <cstdint>

// One frame's timecode for the blocks that insert, burn in or send it: the two words in the register
// format of the receiving block.
class VLK4TimeCodeWriteTrackData : public VLK4RegisterTrackData
{
public:
    VLK4TimeCodeWriteTrackData();
    ~VLK4TimeCodeWriteTrackData() override;

    // The base's members and both words.
    virtual void Clear();

    uint32_t mTimeCodeLow;
    uint32_t mTimeCodeHigh;
};
