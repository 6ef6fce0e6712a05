#pragma once

#include "vlk4/sequencer/VLK4RegisterTrackData.h"
#include "vlk4/sequencer/VLK4RegisterTrackStatus.h"
#include "vlk4/sequencer/VLK4RegisterTrackSyncStatus.h"
#include "vlk4/sequencer/VLK4RegisterTrackWidget.h"
#include "vlk4/sequencer/VLK4SequencerSlotRing.h"
#include "vlk4/sequencer/VLK4SequencerTrack.h"
#include "vlk4/sequencer/VLK4TrackWidgetList.h"

#include <cstdint>
#include <vector>

class EKVEvent;
class EKVLock;
class VLK4Device;

// Carries one register data set per clock period between a client and the blocks that serve the track.
// With sync write a slot is offered to the sequencer only once the client handed it a data set; with
// sync read a finished slot's results must be taken by the client before the slot is offered again; with
// both each slot is written, run and read in turn; with neither the blocks' tasks, set up once, run in
// every slot without the client. Every data set gets a sync number, a running count congruent to its
// slot modulo the slot count, by which the client can ask for its fate later.
//
// The blocks write and read a slot's tasks in place, while the sequencer does not queue it. The track's
// lock guards the slot records in every operation; the sequencer's clock event is signalled outside it.
class VLK4RegisterTrack : public VLK4SequencerTrack
{
public:
    struct SlotInfo
    {
        uint32_t slotIndex;
        uint32_t bufferNumber; // the sync number; all ones in sync write until written
        void* data;
        EKVStatus status;
        uint32_t sequencerReady; // the valid count: 1 offered to the sequencer for one period, 0 not
        bool written;
        bool read;
        bool flushed;
        bool done;
        uint32_t slotCount;
        int64_t time;
        int64_t interruptTime;
        int64_t deviceTime;
        int64_t systemTime;
        _VLK4RegSequenceTask* tasks; // the track's run of the slot's tasks
    };

    VLK4RegisterTrack();
    ~VLK4RegisterTrack() override;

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

    // Creates the track's event and lock (-16 when the event cannot be made) and empties the block list.
    virtual EKVStatus Initialize(VLK4Device* device);
    // Refused with -2 while prepared, -6 for no block.
    virtual EKVStatus AddWidget(VLK4RegisterTrackWidget* widget);
    virtual EKVStatus RemoveWidget(VLK4RegisterTrackWidget* widget);
    // The setters are refused with -2 while prepared.
    virtual EKVStatus SetWidgetSetupMode(bool setup);
    virtual bool GetWidgetSetupMode();
    virtual EKVStatus SetSyncWriteMode(bool syncWrite);
    virtual bool GetSyncWriteMode();
    virtual EKVStatus SetSyncReadMode(bool syncRead);
    virtual bool GetSyncReadMode();
    virtual EKVStatus SetTrackAdvance(unsigned advance);
    // Hands one data set (none: zeros) to the slot at the write index. A failure of the blocks still
    // hands the slot on; it is kept as the data set's status and returned.
    virtual EKVStatus TransferWriteData(VLK4RegisterTrackData* data);
    // Takes the results of the slot at the read index (none: into a scratch data set).
    virtual EKVStatus TransferReadData(VLK4RegisterTrackData* data);
    // 2 once the next transfer would find its slot ready, -3 when the time runs out first.
    virtual EKVStatus WaitForWriteData(unsigned milliseconds);
    virtual EKVStatus WaitForReadData(unsigned milliseconds);
    virtual EKVStatus GetRegisterDataStatus(unsigned syncNumber, VLK4RegisterTrackSyncStatus& status);
    virtual EKVStatus GetTrackStatus(VLK4RegisterTrackStatus& status);

private:
    using WidgetEntry = VLK4TrackWidgetList<VLK4RegisterTrackWidget>::Entry;
    using Ring = VLK4SequencerSlotRing<SlotInfo>;

    bool ServesClient() const;
    bool WriteReady(const SlotInfo& slot) const;
    bool ReadReady(const SlotInfo& slot) const;
    void Rearm(SlotInfo& slot);
    EKVStatus WaitFor(bool write, unsigned milliseconds);
    // With the lock held: every block writes (or reads) its run of the slot's tasks with the data set. Each
    // block is asked; the result is the first failure, else the last block's answer (-6 before TaskInit).
    EKVStatus ServeData(bool write, unsigned index, const SlotInfo& slot, VLK4RegisterTrackData* set);
    // After a transfer, without the lock: the sequencer runs a pass at once; a failure is logged and
    // answered.
    EKVStatus HandOver(EKVEvent* clockEvent, EKVStatus result, const char* transfer);
    static void LoadSlotStatus(const SlotInfo* slot, VLK4RegisterTrackSyncStatus& status);

    VLK4SequencerMode mMode;
    bool mWidgetSetupMode;
    unsigned mTrackAdvance;
    bool mPrepared;
    // The sequencer freed the task arrays of this prepare: nothing may be written into a slot's run.
    bool mTasksFreed;
    bool mSyncWriteMode;
    bool mSyncReadMode;
    VLK4TrackWidgetList<VLK4RegisterTrackWidget> mWidgets;
    VLK4SequencerSlotRing<SlotInfo> mSlots;
    // Indexed by sync number modulo the slot count; none in free run.
    std::vector<SlotInfo> mHistory;
    unsigned mQueueSize;
    unsigned mWriteIndex;
    unsigned mReadIndex;
    EKVEvent* mpClockEvent;
    EKVEvent* mpEvent;
    EKVLock* mpLock;
    uint32_t mCurrentSyncNumber;
    uint32_t mCurrentSlot;
    int64_t mCurrentTime;
    int64_t mCurrentInterruptTime;
    int64_t mCurrentDeviceTime;
    int64_t mCurrentSystemTime;
};
