#pragma once

// The time code that the devices give their frames: a free-running time of day that starts at
// 01:00:00:00 with frame 1, as cameras ship set, counted in whole frames of the rate's time-code base,
// drop frame at 29.97 (frame numbers 0 and 1 are left out at the start of every minute but each tenth).

#include "platform/sim/SimFrameRate.h"

#include <cstdint>

class SimTimeCode
{
public:
    struct Fields
    {
        uint32_t hours;
        uint32_t minutes;
        uint32_t seconds;
        uint32_t frames;
    };

    // The time code of the frame (frame numbers count from 1).
    static Fields OfFrame(uint32_t frameNumber, const SimFrameRate& rate);
    // The time code that a count of frames since midnight reads (wrapping after 24 hours).
    static Fields FromCount(uint64_t count, uint32_t base, bool dropFrame);
    // Hours in bits 24-31, minutes 16-23, seconds 8-15, frames 0-7, each in binary: the camera's form.
    static uint32_t Binary(const Fields& fields);
};
