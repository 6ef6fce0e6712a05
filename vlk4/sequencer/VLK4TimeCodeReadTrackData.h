#pragma once

#include "vlk4/sequencer/VLK4RegisterTrackData.h"

#include <cstdint>

// One frame's timecode as a block read it, and whether the block reported one present.
class VLK4TimeCodeReadTrackData : public VLK4RegisterTrackData
{
public:
    VLK4TimeCodeReadTrackData();
    ~VLK4TimeCodeReadTrackData() override;

    // The base's members, the flag and both words.
    virtual void Clear();

    bool mTimeCodeValid;
    uint32_t mTimeCodeLow;
    uint32_t mTimeCodeHigh;
};
