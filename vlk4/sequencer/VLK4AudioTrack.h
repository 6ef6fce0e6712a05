#pragma once

#include "vlk4/sequencer/VLK4AudioTrackBufferStatus.h"
#include "vlk4/sequencer/VLK4AudioTrackStatus.h"
#include "vlk4/sequencer/VLK4AudioTrackTransfer.h"
#include "vlk4/sequencer/VLK4AudioTrackWidget.h"
#include "vlk4/sequencer/VLK4SequencerSlotRing.h"
#include "vlk4/sequencer/VLK4SequencerTrack.h"
#include "vlk4/sequencer/VLK4TrackWidgetList.h"

#include <cstdint>
#include <vector>

class EKVEvent;
class EKVLock;
class EKVTimeBase;
class VLK4Device;
class VLK4DmaIO;

// Carries a frame-accurate stream of audio between host memory and the audio ring of an audio block in
// device memory. Each slot stands for the audio of one video frame: a run of samples at a byte offset in
// the ring, as many as the sequencer's clock rate gives a frame at 48 kHz. The blocks write into every
// slot the tasks that start its audio at its ring offset, and read back afterwards how far the hardware's
// ring position drifted; a drift beyond the tolerance while running asks for one resynchronisation, which
// the next slot queued carries. The client moves each frame's audio by DMA, split in two where it wraps at
// the ring's end.
//
// Slots pass between host and sequencer as in the video track, and the same rules of locking hold: the
// DMA runs without the lock, one client thread transfers at a time, and blocks change only while the track
// is not prepared.
class VLK4AudioTrack : public VLK4SequencerTrack
{
public:
    struct SlotInfo
    {
        uint32_t slotIndex;
        void* hostBuffer;
        uint32_t hostBufferSize;
        uint32_t transferSize; // whole samples
        uint32_t bufferNumber; // all ones until numbered
        uint64_t samplePosition;
        uint32_t sampleCount;
        uint64_t context;
        uint32_t ringOffset;
        int32_t drift; // samples
        bool resync;
        bool transferQueued;
        bool transferDone;
        EKVStatus transferStatus;
        uint32_t sequencerReady; // 0: the host's; 1: the sequencer's
        bool sequenceValid;
        bool sequenceDone;
        EKVStatus sequenceStatus;
        bool flushed;
        bool complete;
        uint32_t slotCount;
        int64_t time;
        int64_t interruptTime;
        int64_t deviceTime;
        int64_t systemTime;
    };

    VLK4AudioTrack();
    ~VLK4AudioTrack() override;

    // Finds the device's DMA block (-2 when it has none), makes the time base and empties the block list.
    virtual EKVStatus Initialize(VLK4Device* device);
    virtual EKVStatus AddWidget(VLK4AudioTrackWidget* widget);
    virtual EKVStatus RemoveWidget(VLK4AudioTrackWidget* widget);
    // The setters are refused with -2 while prepared.
    virtual EKVStatus SetCaptureMode(bool capture);
    virtual bool GetCaptureMode();
    virtual EKVStatus SetTransferMode(bool transfer);
    virtual bool GetTransferMode();
    virtual EKVStatus SetTrackAdvance(unsigned advance);
    virtual EKVStatus SetSyncTolerance(unsigned microseconds);
    virtual unsigned GetSyncTolerance();
    // The device spans of the next host transfer: capture, the slot's audio; playback, the free run of the
    // ring from the next write position to its end.
    virtual EKVStatus NextAudioBufferDeviceAddress(unsigned& firstAddress, unsigned& firstSize,
                                                   unsigned& secondAddress, unsigned& secondSize);
    // One frame's audio between host memory and the ring. A failed or empty transfer still hands the slot
    // on; its failure is returned and kept in the slot's status.
    virtual EKVStatus TransferAudioBuffer(VLK4AudioTrackTransfer& transfer);
    // 2 once the slot of the next transfer and the one after it are the host's, -3 when the time runs out.
    virtual EKVStatus WaitForAudioBuffer(unsigned milliseconds);
    // The samples of the next number handed out: what a playback client offers next.
    virtual EKVStatus GetSamplesForNextTransfer(unsigned& samples);
    virtual EKVStatus GetAudioBufferStatus(unsigned bufferNumber, VLK4AudioTrackBufferStatus& status);
    virtual EKVStatus GetAudioTrackStatus(VLK4AudioTrackStatus& status);

    unsigned GetTrackAdvance() override;
    unsigned GetTrackFlags() override;
    unsigned NumTasksRequired() override;
    unsigned PipelineDepthRequired() override;
    bool TaskWriteRequired() override;
    bool TaskReadRequired() override;
    bool SeqStateRequired() override;
    bool SlotValidRequired() override;
    bool SlotDoneRequired() override;
    EKVStatus Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                      int64_t rateDenominator, EKVEvent* clockEvent) override;
    EKVStatus Release() override;
    EKVStatus Flush(VLK4SequencerData* data) override;
    EKVStatus TaskWrite(unsigned slot, _VLK4RegSequenceTask* tasks) override;
    EKVStatus TaskRead(unsigned slot, _VLK4RegSequenceTask* tasks) override;
    unsigned TaskValid(unsigned slot) override;
    EKVStatus SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData) override;
    EKVStatus SlotValid(VLK4SequencerData* data) override;
    EKVStatus SlotDone(VLK4SequencerData* data) override;

    // The samples that the frame with this number carries at the time base's frame rate.
    EKVStatus GetSamplesForBuffer(unsigned bufferNumber, unsigned& samples);
    static void LoadSlotStatus(SlotInfo* slot, VLK4AudioTrackBufferStatus& status);

protected:
    using WidgetEntry = VLK4TrackWidgetList<VLK4AudioTrackWidget>::Entry;

    // With the lock held.
    bool ServesClient() const;
    // With the lock held: gives the slot the next number, its audio's place in the running count and in
    // the ring.
    void NumberSlot(SlotInfo& slot, unsigned sampleCount);
    EKVStatus DmaSpan(bool toDevice, void* host, uint32_t address, uint32_t bytes);

    VLK4SequencerMode mMode;
    bool mCaptureMode;
    bool mTransferMode;
    unsigned mTrackAdvance;
    bool mPrepared;
    VLK4TrackWidgetList<VLK4AudioTrackWidget> mWidgets;
    VLK4SequencerSlotRing<SlotInfo> mSlots;
    VLK4DmaIO* mpDmaIO;
    EKVEvent* mpClockEvent;
    EKVEvent* mpEvent;
    EKVLock* mpLock;
    EKVTimeBase* mpTimeBase;
    uint32_t mRingAddress;
    uint32_t mRingSize;
    uint32_t mSampleSize;
    uint32_t mNumStreams;
    uint32_t mSyncTolerance;
    uint64_t mTotalSamples;
    uint32_t mResyncRequests;
    uint32_t mResyncsIssued;
    uint32_t mResyncCount;
    uint32_t mCurrentBufferNumber;
    uint64_t mCurrentSamplePosition;
    uint32_t mCurrentSlot;
    int64_t mCurrentTime;
    int64_t mCurrentInterruptTime;
    int64_t mCurrentDeviceTime;
    int64_t mCurrentSystemTime;
};
