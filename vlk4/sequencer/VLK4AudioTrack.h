#pragma once

#include "vlk4/sequencer/VLK4AudioTrackBufferStatus.h"
#include "vlk4/sequencer/VLK4AudioTrackSlotInfo.h"
#include "vlk4/sequencer/VLK4AudioTrackStatus.h"
#include "vlk4/sequencer/VLK4AudioTrackTransfer.h"
#include "vlk4/sequencer/VLK4AudioTrackWidget.h"
#include "vlk4/sequencer/VLK4SlotRingTrack.h"

#include <cstdint>

class EKVEvent;
class EKVTimeBase;
class VLK4Device;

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
class VLK4AudioTrack : public VLK4SlotRingTrack<VLK4AudioTrackSlotInfo, VLK4AudioTrackWidget>
{
public:
    using SlotInfo = VLK4AudioTrackSlotInfo;

    VLK4AudioTrack();
    ~VLK4AudioTrack() override;

    // Finds the device's DMA block (-2 when it has none), makes the time base and empties the block list.
    EKVStatus Initialize(VLK4Device* device) override;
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

    unsigned NumTasksRequired() override;
    unsigned PipelineDepthRequired() override;
    bool TaskWriteRequired() override;
    bool TaskReadRequired() override;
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
    // With the lock held: gives the slot the next number, its audio's place in the running count and in
    // the ring.
    void NumberSlot(SlotInfo& slot, unsigned sampleCount);
    EKVStatus DmaSpan(bool toDevice, void* host, uint32_t address, uint32_t bytes);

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
    uint64_t mCurrentSamplePosition;
};
