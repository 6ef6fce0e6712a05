/*
 * Lays out one audio buffer's status for sharing as raw bytes. Named reserved members fill each
 * alignment gap, so value-initialising the struct zeroes those bytes as well, and the assertions
 * stop the build if the layout shifts.
 */
#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstddef>
#include <cstdint>

// One buffer of an audio track as its client sees it. Copied byte for byte into the sequence registry's
// shared memory, so the layout is fixed: 104 bytes, native byte order.
struct VLK4AudioTrackBufferStatus
{
    // Held as a fixed 64-bit integer so that the size does not follow the platform's pointer
    // width.
    uint64_t hostBuffer; // the pointer value
    uint32_t hostBufferSize;
    uint32_t transferSize;
    uint32_t bufferNumber;
    // bufferNumber ends at byte 20; these four bytes bring the 64-bit samplePosition to 24.
    uint8_t reserved0[4];
    uint64_t samplePosition;
    uint32_t sampleCount;
    uint8_t reserved1[4];
    uint64_t context;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
    bool transferQueued;
    bool transferDone;
    // The two flags end at byte 82, and the 4-byte status needs to start at 84.
    uint8_t reserved2[2];
    EKVStatus transferStatus;
    bool sequenceValid;
    bool sequenceDone;
    uint8_t reserved3[2];
    EKVStatus sequenceStatus;
    bool complete;
    bool flushed;
    // Fills bytes 98 to 103, rounding the size up to a multiple of 8.
    uint8_t reserved4[6];
};

// The offsets after each status member depend on this width.
static_assert(sizeof(EKVStatus) == 4);
static_assert(sizeof(VLK4AudioTrackBufferStatus) == 104);
static_assert(offsetof(VLK4AudioTrackBufferStatus, hostBuffer) == 0);
static_assert(offsetof(VLK4AudioTrackBufferStatus, hostBufferSize) == 8);
static_assert(offsetof(VLK4AudioTrackBufferStatus, transferSize) == 12);
static_assert(offsetof(VLK4AudioTrackBufferStatus, bufferNumber) == 16);
static_assert(offsetof(VLK4AudioTrackBufferStatus, samplePosition) == 24);
static_assert(offsetof(VLK4AudioTrackBufferStatus, sampleCount) == 32);
static_assert(offsetof(VLK4AudioTrackBufferStatus, context) == 40);
static_assert(offsetof(VLK4AudioTrackBufferStatus, time) == 48);
static_assert(offsetof(VLK4AudioTrackBufferStatus, interruptTime) == 56);
static_assert(offsetof(VLK4AudioTrackBufferStatus, deviceTime) == 64);
static_assert(offsetof(VLK4AudioTrackBufferStatus, systemTime) == 72);
static_assert(offsetof(VLK4AudioTrackBufferStatus, transferQueued) == 80);
static_assert(offsetof(VLK4AudioTrackBufferStatus, transferDone) == 81);
static_assert(offsetof(VLK4AudioTrackBufferStatus, transferStatus) == 84);
static_assert(offsetof(VLK4AudioTrackBufferStatus, sequenceValid) == 88);
static_assert(offsetof(VLK4AudioTrackBufferStatus, sequenceDone) == 89);
static_assert(offsetof(VLK4AudioTrackBufferStatus, sequenceStatus) == 92);
static_assert(offsetof(VLK4AudioTrackBufferStatus, complete) == 96);
static_assert(offsetof(VLK4AudioTrackBufferStatus, flushed) == 97);
