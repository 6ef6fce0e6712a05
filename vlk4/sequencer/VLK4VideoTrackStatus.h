#pragma once

#include <cstddef>
#include <cstdint>

// A video track's progress. Copied byte for byte into the sequence registry's shared memory: 48 bytes,
// native byte order.
struct VLK4VideoTrackStatus
{
    // Capture: frames captured and waiting for the host; playback: frames transferred and waiting to play.
    uint32_t bufferLevel;
    uint32_t lastBufferNumber;
    uint32_t currentBufferNumber;
    uint32_t currentSlot;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
};

static_assert(sizeof(VLK4VideoTrackStatus) == 48);
static_assert(offsetof(VLK4VideoTrackStatus, bufferLevel) == 0);
static_assert(offsetof(VLK4VideoTrackStatus, lastBufferNumber) == 4);
static_assert(offsetof(VLK4VideoTrackStatus, currentBufferNumber) == 8);
static_assert(offsetof(VLK4VideoTrackStatus, currentSlot) == 12);
static_assert(offsetof(VLK4VideoTrackStatus, time) == 16);
static_assert(offsetof(VLK4VideoTrackStatus, interruptTime) == 24);
static_assert(offsetof(VLK4VideoTrackStatus, deviceTime) == 32);
static_assert(offsetof(VLK4VideoTrackStatus, systemTime) == 40);
