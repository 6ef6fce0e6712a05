/*
 * Fixes the byte layout of the shared registry block: a small header, then eight sequence entries,
 * eight video track entries and eight audio track entries. A track entry names its sequence by
 * index and not by address, because each process may map the block at a different place. Padding
 * is spelled out as reserved bytes, and the assertions pin sizes and offsets, so that a change
 * which moves an entry stops the build instead of reaching other processes.
 */
#pragma once

#include "vlk4/sequencer/VLK4AudioTrackBufferStatus.h"
#include "vlk4/sequencer/VLK4AudioTrackStatus.h"
#include "vlk4/sequencer/VLK4AudioWidgetInfo.h"
#include "vlk4/sequencer/VLK4FrameBufferInfo.h"
#include "vlk4/sequencer/VLK4SequencerData.h"
#include "vlk4/sequencer/VLK4VideoTrackBufferStatus.h"
#include "vlk4/sequencer/VLK4VideoTrackStatus.h"

#include <cstddef>
#include <cstdint>

// The sequence registry's shared block as every process maps it: 6,792 bytes, native byte order. Other
// processes read and write it too, so its layout never changes.
struct cSeqInfo
{
    static constexpr unsigned kEntries = 8;
    static constexpr unsigned kNameSize = 32;
    static constexpr unsigned kInfoRecords = 8;
    // Lies far outside the entry indices 0 to 7, so it can never match a real sequence entry.
    static constexpr uint32_t kNoOwner = 0xFFFFFFFFu;

    struct Sequence
    {
        // One byte wide because processes claim the entry by exchanging this byte alone.
        uint8_t inUse;
        // NUL-padded; a name of 32 characters or more fills it without a NUL.
        char name[kNameSize];
        // Brings data to offset 40 (1 + 32 + 7), a multiple of 8, as its 64-bit times need.
        uint8_t reserved[7];
        VLK4SequencerData data;
    };

    struct VideoTrack
    {
        uint8_t inUse;
        uint8_t reserved0[3];
        uint32_t sequence; // the owning sequence entry
        VLK4VideoTrackStatus status;
        VLK4VideoTrackBufferStatus bufferStatus;
        // How many of the info records count, 0 to kInfoRecords; those beyond it may be left from
        // an earlier update.
        uint32_t numInfo;
        uint8_t reserved1[4];
        VLK4FrameBufferInfo info[kInfoRecords];
    };

    struct AudioTrack
    {
        uint8_t inUse;
        uint8_t reserved0[3];
        // Index of the owning sequence entry, as in VideoTrack.
        uint32_t sequence;
        VLK4AudioTrackStatus status;
        VLK4AudioTrackBufferStatus bufferStatus;
        uint32_t numInfo;
        uint8_t reserved1[4];
        VLK4AudioWidgetInfo info[kInfoRecords];
    };

    uint32_t initialised; // 0 in a new block, 1 once a process took it into use
    uint8_t reserved[4];
    Sequence sequences[kEntries];
    VideoTrack videoTracks[kEntries];
    AudioTrack audioTracks[kEntries];
};

// These fields are checked one by one. The status, buffer and info types further down are checked
// by size alone, so exchanging two of their fields of equal size would still build, yet would
// break the layout for other processes.
static_assert(sizeof(VLK4SequencerData) == 96);
static_assert(offsetof(VLK4SequencerData, state) == 0);
static_assert(offsetof(VLK4SequencerData, time) == 8);
static_assert(offsetof(VLK4SequencerData, interruptTime) == 16);
static_assert(offsetof(VLK4SequencerData, deviceTime) == 24);
static_assert(offsetof(VLK4SequencerData, systemTime) == 32);
static_assert(offsetof(VLK4SequencerData, startTime) == 40);
static_assert(offsetof(VLK4SequencerData, stopTime) == 48);
static_assert(offsetof(VLK4SequencerData, slot) == 56);
static_assert(offsetof(VLK4SequencerData, flushSlot) == 60);
static_assert(offsetof(VLK4SequencerData, validCount) == 64);
static_assert(offsetof(VLK4SequencerData, slotCount) == 68);
static_assert(offsetof(VLK4SequencerData, validSlots) == 72);
static_assert(offsetof(VLK4SequencerData, startCount) == 76);
static_assert(offsetof(VLK4SequencerData, fillCount) == 80);
static_assert(offsetof(VLK4SequencerData, runCount) == 84);
static_assert(offsetof(VLK4SequencerData, dropCount) == 88);
static_assert(offsetof(VLK4SequencerData, flushCount) == 92);
static_assert(sizeof(VLK4VideoTrackStatus) == 48);
static_assert(sizeof(VLK4VideoTrackBufferStatus) == 80);
static_assert(sizeof(VLK4AudioTrackStatus) == 64);
static_assert(sizeof(VLK4AudioTrackBufferStatus) == 104);
static_assert(sizeof(VLK4FrameBufferInfo) == 24);
static_assert(sizeof(VLK4AudioWidgetInfo) == 24);

static_assert(sizeof(cSeqInfo::Sequence) == 136);
static_assert(offsetof(cSeqInfo::Sequence, name) == 1);
static_assert(offsetof(cSeqInfo::Sequence, data) == 40);

static_assert(sizeof(cSeqInfo::VideoTrack) == 336);
static_assert(offsetof(cSeqInfo::VideoTrack, sequence) == 4);
static_assert(offsetof(cSeqInfo::VideoTrack, status) == 8);
static_assert(offsetof(cSeqInfo::VideoTrack, bufferStatus) == 56);
static_assert(offsetof(cSeqInfo::VideoTrack, numInfo) == 136);
static_assert(offsetof(cSeqInfo::VideoTrack, info) == 144);

static_assert(sizeof(cSeqInfo::AudioTrack) == 376);
static_assert(offsetof(cSeqInfo::AudioTrack, sequence) == 4);
static_assert(offsetof(cSeqInfo::AudioTrack, status) == 8);
static_assert(offsetof(cSeqInfo::AudioTrack, bufferStatus) == 72);
static_assert(offsetof(cSeqInfo::AudioTrack, numInfo) == 176);
static_assert(offsetof(cSeqInfo::AudioTrack, info) == 184);

// The sum of the parts: 8 + 8 * 136 + 8 * 336 + 8 * 376 = 6792.
static_assert(sizeof(cSeqInfo) == 6792);
static_assert(offsetof(cSeqInfo, sequences) == 8);
static_assert(offsetof(cSeqInfo, videoTracks) == 1096);
static_assert(offsetof(cSeqInfo, audioTracks) == 3784);
