/*
 * Defines a status record whose layout is the same for every reader of its raw bytes. Fixed-width
 * integers, with the host pointer held as a 64-bit number, keep it independent of pointer size.
 * Named reserved bytes stand where alignment would leave gaps, and the assertions stop the build
 * if a field moves.
 */
#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstddef>
#include <cstdint>

// One buffer of a video track as its client sees it. Copied byte for byte into the sequence registry's
// shared memory, so the layout is fixed: 80 bytes, native byte order.
struct VLK4VideoTrackBufferStatus
{
    uint64_t hostBuffer; // the pointer value
    uint32_t transferSize;
    uint32_t bufferNumber;
    uint64_t context;
    int64_t time;
    int64_t interruptTime;
    int64_t deviceTime;
    int64_t systemTime;
    bool transferQueued;
    bool transferDone;
    // Fills bytes 58 and 59, so that the four-byte status starts at 60.
    uint8_t reserved0[2];
    EKVStatus transferStatus;
    bool sequenceValid;
    bool sequenceDone;
    // Fills bytes 66 and 67, ahead of the status at 68.
    uint8_t reserved1[2];
    EKVStatus sequenceStatus;
    bool complete;
    bool flushed;
    // Fills bytes 74 and 75; the address then takes 76 to 79 and ends the record at 80, a multiple
    // of 8, without tail padding.
    uint8_t reserved2[2];
    uint32_t deviceAddress;
};

// The offsets below count on a four-byte status.
static_assert(sizeof(EKVStatus) == 4);
static_assert(sizeof(VLK4VideoTrackBufferStatus) == 80);
static_assert(offsetof(VLK4VideoTrackBufferStatus, hostBuffer) == 0);
static_assert(offsetof(VLK4VideoTrackBufferStatus, transferSize) == 8);
static_assert(offsetof(VLK4VideoTrackBufferStatus, bufferNumber) == 12);
static_assert(offsetof(VLK4VideoTrackBufferStatus, context) == 16);
static_assert(offsetof(VLK4VideoTrackBufferStatus, time) == 24);
static_assert(offsetof(VLK4VideoTrackBufferStatus, interruptTime) == 32);
static_assert(offsetof(VLK4VideoTrackBufferStatus, deviceTime) == 40);
static_assert(offsetof(VLK4VideoTrackBufferStatus, systemTime) == 48);
static_assert(offsetof(VLK4VideoTrackBufferStatus, transferQueued) == 56);
static_assert(offsetof(VLK4VideoTrackBufferStatus, transferDone) == 57);
static_assert(offsetof(VLK4VideoTrackBufferStatus, transferStatus) == 60);
static_assert(offsetof(VLK4VideoTrackBufferStatus, sequenceValid) == 64);
static_assert(offsetof(VLK4VideoTrackBufferStatus, sequenceDone) == 65);
static_assert(offsetof(VLK4VideoTrackBufferStatus, sequenceStatus) == 68);
static_assert(offsetof(VLK4VideoTrackBufferStatus, complete) == 72);
static_assert(offsetof(VLK4VideoTrackBufferStatus, flushed) == 73);
static_assert(offsetof(VLK4VideoTrackBufferStatus, deviceAddress) == 76);
