#pragma once

#include <cstddef>
#include <cstdint>

// An audio track's progress. Copied byte for byte into the sequence registry's shared memory: 64 bytes,
// native byte order.
struct VLK4AudioTrackStatus
{
    // Capture: audio captured and waiting for the host; playback: audio transferred and waiting to play.
    uint32_t bufferLevel;
    uint32_t lastBufferNumber;
    uint32_t currentBufferNumber;
    uint8_t reserved0[4];
    uint64_t currentSamplePosition;
    uint32_t currentSlot;
    uint32_t resyncCount;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
};

static_assert(sizeof(VLK4AudioTrackStatus) == 64);
static_assert(offsetof(VLK4AudioTrackStatus, bufferLevel) == 0);
static_assert(offsetof(VLK4AudioTrackStatus, lastBufferNumber) == 4);
static_assert(offsetof(VLK4AudioTrackStatus, currentBufferNumber) == 8);
static_assert(offsetof(VLK4AudioTrackStatus, currentSamplePosition) == 16);
static_assert(offsetof(VLK4AudioTrackStatus, currentSlot) == 24);
static_assert(offsetof(VLK4AudioTrackStatus, resyncCount) == 28);
static_assert(offsetof(VLK4AudioTrackStatus, time) == 32);
static_assert(offsetof(VLK4AudioTrackStatus, interruptTime) == 40);
static_assert(offsetof(VLK4AudioTrackStatus, deviceTime) == 48);
static_assert(offsetof(VLK4AudioTrackStatus, systemTime) == 56);
