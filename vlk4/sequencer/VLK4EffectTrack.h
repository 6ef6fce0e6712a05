#pragma once

#include "vlk4/sequencer/VLK4EffectTrackStatus.h"
#include "vlk4/sequencer/VLK4EffectTrackWidget.h"
#include "vlk4/sequencer/VLK4SequencerTrack.h"
#include "vlk4/sequencer/VLK4TrackWidgetList.h"

#include <cstdint>
#include <vector>

class EKVEvent;
class EKVLock;
class VLK4Device;

// Applies the settings of its blocks at an exact frame. The client changes a block's settings in the block,
// then asks for an effect: every block writes the register tasks of its current settings straight into the
// task run of the next slot, which goes to the sequencer and takes effect on that slot's clock period. Each
// effect has a number that grows without end and names its slot modulo the slot count, by which the client
// asks how it went. No data moves by DMA.
//
// The track's lock guards the slot records and is held while the blocks write, so a block's settings must
// not wait on anything that holds it. Blocks are added and removed only while the track is not prepared.
class VLK4EffectTrack : public VLK4SequencerTrack
{
public:
    struct SlotInfo
    {
        uint32_t slotIndex;
        uint32_t effectNumber;   // all ones until the first effect
        EKVStatus effectStatus;  // -1 pending, 2 run, -2 failed in the driver
        uint32_t sequencerReady; // 0: waits for an effect; 1: the sequencer's
        bool flushed;
        bool complete;
        uint32_t slotCount;
        int64_t time;
        int64_t interruptTime;
        int64_t deviceTime;
        int64_t systemTime;
        // The track's run of the slot's tasks, kept from TaskInit; the array is the sequencer's.
        _VLK4RegSequenceTask* tasks;
    };

    VLK4EffectTrack();
    ~VLK4EffectTrack() override;

    // Empties the block list; the device is not used.
    virtual EKVStatus Initialize(VLK4Device* device);
    virtual EKVStatus AddWidget(VLK4EffectTrackWidget* widget);
    virtual EKVStatus RemoveWidget(VLK4EffectTrackWidget* widget);
    // The setters are refused with -2 while prepared.
    virtual EKVStatus SetWidgetSetupMode(bool setup);
    virtual bool GetWidgetSetupMode();
    virtual EKVStatus SetTransferMode(bool transfer);
    virtual bool GetTransferMode();
    virtual EKVStatus SetTrackAdvance(unsigned advance);
    // The blocks' current settings into the next slot, which then goes to the sequencer even when a block
    // failed. effectNumber, when given, receives the effect's number.
    virtual EKVStatus TransferEffect(unsigned* effectNumber);
    // 2 once the next slot waits for an effect, -3 when the time runs out first.
    virtual EKVStatus WaitForCompleteEffect(unsigned milliseconds);
    virtual EKVStatus GetEffectStatus(unsigned effectNumber, EKVStatus& status);
    virtual EKVStatus GetTrackStatus(VLK4EffectTrackStatus& status);

    unsigned GetTrackAdvance() override;
    unsigned GetTrackFlags() override;
    unsigned NumTasksRequired() override;
    unsigned PipelineDepthRequired() override;
    bool TaskInitRequired() override;
    bool TaskWriteRequired() override;
    bool TaskReadRequired() override;
    bool SeqStateRequired() override;
    bool SlotValidRequired() override;
    bool SlotDoneRequired() override;
    EKVStatus Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                      int64_t rateDenominator, EKVEvent* clockEvent) override;
    EKVStatus Release() override;
    EKVStatus Flush(VLK4SequencerData* data) override;
    EKVStatus TaskInit(unsigned slot, _VLK4RegSequenceTask* tasks) override;
    unsigned TaskValid(unsigned slot) override;
    EKVStatus SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData) override;
    EKVStatus SlotValid(VLK4SequencerData* data) override;
    EKVStatus SlotDone(VLK4SequencerData* data) override;
    // The slots' runs and the clock event are dropped; transfers answer -107 until the next Prepare.
    void SlotTasksFreed() override;

protected:
    using WidgetEntry = VLK4TrackWidgetList<VLK4EffectTrackWidget>::Entry;

    // With the lock held.
    bool ServesClient() const;
    SlotInfo* At(unsigned slot) { return slot < mNumSlots ? &mSlots[slot] : nullptr; }

    VLK4SequencerMode mMode;
    bool mWidgetSetupMode;
    bool mTransferMode;
    unsigned mTrackAdvance;
    bool mPrepared;
    // The sequencer freed the task arrays of this prepare: nothing may be written into a slot's run.
    bool mTasksFreed;
    VLK4TrackWidgetList<VLK4EffectTrackWidget> mWidgets;
    std::vector<SlotInfo> mSlots;
    std::vector<SlotInfo> mHistory;
    unsigned mNumSlots;
    unsigned mTransferIndex;
    unsigned mDoneIndex;
    EKVEvent* mpClockEvent;
    EKVEvent* mpEvent;
    EKVLock* mpLock;
    uint32_t mNextEffectNumber;
    uint32_t mLastEffectNumber;
    uint32_t mCurrentEffectNumber;
    uint32_t mCurrentSlot;
    int64_t mCurrentTime;
    int64_t mCurrentInterruptTime;
    int64_t mCurrentDeviceTime;
    int64_t mCurrentSystemTime;
};
