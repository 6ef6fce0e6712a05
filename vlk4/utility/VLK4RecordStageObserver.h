#pragma once

#include <chrono>
#include <cstdint>

// The points a frame passes on its way from the device's notice to the clip's files, in order. The time
// between two of them is the cost of one stage of the road; a frame that is not recorded stops at
// SlotPublished and passes WriterTook and SlotReturned only.
enum class VLK4RecordStage : uint8_t
{
    NoticeWoken,      // the engine's wait for the mailbox interrupt returned
    NoticeRead,       // the notice was read out of the mailbox
    NoticeParsed,     // the notice was decoded
    VideoMoved,       // the frame's video arrived in the slot
    AudioMoved,       // both parts of its audio arrived
    AncMoved,         // its ancillary data arrived
    SlotPublished,    // the slot was handed to the writer (a recorder frame packed first)
    WriterTook,       // the writer thread took the slot
    FrameFileWritten, // the frame's file is on disk
    AudioAppended,    // the frame's audio is in the clip's WAV file
    SlotReturned,     // the slot went back to the ring, after any preview
    Count
};

// Told of every stage each frame passes, on the thread that passed it (the engine's thread up to
// SlotPublished, the writer thread after it). It must be quick and must not call back into the engine; it
// has to outlive the engine it is given to.
class VLK4RecordStageObserver
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~VLK4RecordStageObserver() = default;

    virtual void StagePassed(VLK4RecordStage stage, uint32_t frameNumber, Clock::time_point when) = 0;
};
