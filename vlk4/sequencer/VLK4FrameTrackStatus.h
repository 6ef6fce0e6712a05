#pragma once

#include <cstdint>

// A frame track's progress.
struct VLK4FrameTrackStatus
{
    // Capture: buffers filled and waiting for the host; playback: buffers transferred and waiting to play.
    uint32_t bufferLevel;
    uint32_t lastBufferNumber;
    uint32_t currentBufferNumber;
    uint32_t currentSlot;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
};
