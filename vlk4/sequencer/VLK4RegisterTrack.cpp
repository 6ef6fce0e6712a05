/*
 * Runs a ring of slots whose register tasks a client may fill before the sequencer runs them, read
 * afterwards, or both. sequencerReady passes a slot between the two sides: a write transfer or
 * Rearm gives it to the sequencer, SlotDone or Flush gives it back. The client writes at
 * mWriteIndex and reads at mReadIndex, so it serves the slots in ring order. Initialize comes
 * first because it makes the lock, the directions are chosen before Prepare, and TaskInit must
 * have stored a slot's tasks before a transfer can serve them.
 */
#include "vlk4/sequencer/VLK4RegisterTrack.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"

#include <algorithm>

namespace
{

constexpr int cGroup = 66;
constexpr int cSlotGroup = 67;
constexpr int cFailure = 3;
constexpr int cNote = 6;

} // namespace

// Both directions start switched off. If neither is turned on before Prepare, TaskValid re-arms
// the slots by itself and the client transfers are refused. The lock and the event stay null until
// Initialize.
VLK4RegisterTrack::VLK4RegisterTrack()
    : mMode(static_cast<VLK4SequencerMode>(0)), mWidgetSetupMode(true), mTrackAdvance(0), mPrepared(false),
      mTasksFreed(false), mSyncWriteMode(false), mSyncReadMode(false), mQueueSize(0), mWriteIndex(0),
      mReadIndex(0), mpClockEvent(nullptr), mpEvent(nullptr), mpLock(nullptr), mCurrentSyncNumber(0),
      mCurrentSlot(0), mCurrentTime(0), mCurrentInterruptTime(0), mCurrentDeviceTime(0), mCurrentSystemTime(0)
{
    mTrackType = VLK4_SequencerTrackType_Register;
}

VLK4RegisterTrack::~VLK4RegisterTrack()
{
    // Release uses the lock and calls the blocks, so it has to run before the deletes. The clock
    // event is only borrowed from the caller of Prepare and is not deleted here.
    VLK4RegisterTrack::Release();
    delete mpEvent;
    delete mpLock;
}

unsigned VLK4RegisterTrack::GetTrackAdvance()
{
    EKVAutoLock hold(mpLock);
    return mTrackAdvance;
}

unsigned VLK4RegisterTrack::GetTrackFlags()
{
    EKVAutoLock hold(mpLock);
    unsigned flags = 0;
    if (mSyncReadMode)
    {
        flags |= VLK4_SequencerTrackFlag_Read;
    }
    if (mSyncWriteMode)
    {
        flags |= VLK4_SequencerTrackFlag_Write;
    }
    // The transfer flag accompanies either direction: writing alone answers Write and Transfer, no
    // direction answers 0.
    if (mSyncReadMode || mSyncWriteMode)
    {
        flags |= VLK4_SequencerTrackFlag_Transfer;
    }
    return flags;
}

unsigned VLK4RegisterTrack::NumTasksRequired()
{
    EKVAutoLock hold(mpLock);
    // mQueueSize is the one the last Prepare stored, 0 before the first, so a block's answer can
    // differ once the track has been prepared.
    return mWidgets.LayOutTasks(
        cGroup, cFailure, "VLK4RegisterTrack::NumTasksRequired() GetSequenceNumTasks failed",
        [&](VLK4RegisterTrackWidget& widget, unsigned& count)
        { return widget.GetSequenceNumTasks(mSyncWriteMode, mSyncReadMode, mQueueSize, count); });
}

unsigned VLK4RegisterTrack::PipelineDepthRequired()
{
    EKVAutoLock hold(mpLock);
    return mWidgets.DeepestPipeline(cGroup, cFailure,
                                    "VLK4RegisterTrack::PipelineRequired() GetSequencePipelineDepth failed",
                                    [&](VLK4RegisterTrackWidget& widget, unsigned& depth) {
                                        return widget.GetSequencePipelineDepth(
                                            mSyncWriteMode, mSyncReadMode, mQueueSize, mTrackAdvance, depth);
                                    });
}

bool VLK4RegisterTrack::TaskInitRequired()
{
    // TaskInit is where a slot learns its tasks; without that call ServeData would answer
    // EKV_STATUS_MISSING.
    return true;
}

bool VLK4RegisterTrack::TaskWriteRequired()
{
    EKVAutoLock hold(mpLock);
    return mSyncWriteMode;
}

bool VLK4RegisterTrack::TaskReadRequired()
{
    EKVAutoLock hold(mpLock);
    return mSyncReadMode;
}

bool VLK4RegisterTrack::SeqStateRequired()
{
    // SequenceState supplies the current slot, number and times that GetTrackStatus reports.
    return true;
}

bool VLK4RegisterTrack::SlotValidRequired()
{
    return true;
}

bool VLK4RegisterTrack::SlotDoneRequired()
{
    // In normal running SlotDone is what returns a slot to the host; without it a waiting client
    // would run out of time.
    return true;
}

EKVStatus VLK4RegisterTrack::Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                                     int64_t rateDenominator, EKVEvent* clockEvent)
{
    EKVAutoLock hold(mpLock);
    // Release takes the same lock while it is held here, so the lock must allow nested holds by
    // one thread. The call comes before the new queue size is stored because the blocks are
    // released with the old one.
    const EKVStatus released = Release();
    if (EKVFailed(released))
    {
        return released;
    }
    mMode = mode;
    mQueueSize = queueSize;
    mpClockEvent = clockEvent;
    mTasksFreed = false;
    mSlots.Create(queueSize, false, false);
    // Free run keeps no history. ServesClient refuses that mode, so lookups by sync number do not
    // index the empty list.
    mHistory.assign(mode != VLK4_SequencerMode_FreeRun ? queueSize : 0, SlotInfo{});
    mWriteIndex = 0;
    mReadIndex = 0;
    for (unsigned index = 0; index < queueSize; index++)
    {
        SlotInfo& slot = *mSlots.At(index);
        // Without client writes nobody would hand the slot over for its first run, so it starts
        // numbered and as the sequencer's. With writes, the hand-over is left to
        // TransferWriteData.
        if (!mSyncWriteMode)
        {
            slot.sequencerReady = 1;
            slot.bufferNumber = mSlots.NumberForSlot(index);
        }
        // With both directions a slot must be read before it is written again; the first round has
        // nothing to read, so every slot starts out read and the write, run, read cycle can begin.
        slot.read = mSyncWriteMode && mSyncReadMode;
    }
    // A block that fails here is logged and the loop goes on. The track still becomes prepared,
    // and Release will call that block too.
    for (WidgetEntry& entry : mWidgets)
    {
        const EKVStatus status =
            entry.widget->PrepareSequence(mSyncWriteMode, mSyncReadMode, mWidgetSetupMode, queueSize != 0);
        if (EKVFailed(status))
        {
            EKV_REPORT(cGroup, cFailure,
                       "VLK4RegisterTrack::Prepare() prepare effect widget failed  status %08x", status);
        }
    }
    mPrepared = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterTrack::Release()
{
    EKVAutoLock hold(mpLock);
    // Blocks are released only after a Prepare, so a repeated Release, or the one inside the very
    // first Prepare, does not reach them.
    if (mPrepared)
    {
        for (WidgetEntry& entry : mWidgets)
        {
            const EKVStatus status = entry.widget->ReleaseSequence(mSyncWriteMode, mSyncReadMode,
                                                                   mWidgetSetupMode, mQueueSize != 0);
            if (EKVFailed(status))
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4RegisterTrack::Prepare() release effect widget failed  status %08x", status);
            }
        }
    }
    // The ring keeps the next sync number, so numbers go on rising over successive prepares.
    const uint32_t next = mSlots.NextBufferNumber();
    mSlots.Free();
    mSlots.SetNextBufferNumber(next);
    mHistory.clear();
    mPrepared = false;
    mpClockEvent = nullptr;
    mCurrentSyncNumber = 0;
    mCurrentSlot = 0;
    mCurrentTime = 0;
    mCurrentInterruptTime = 0;
    mCurrentDeviceTime = 0;
    mCurrentSystemTime = 0;
    return EKV_STATUS_SUCCESS;
}

// Gives a slot to the sequencer without a client write. The new number replaces the old one in the
// ring, and the status of -1 stands until SlotDone stores the outcome of the run.
void VLK4RegisterTrack::Rearm(SlotInfo& slot)
{
    slot.sequencerReady = 1;
    slot.bufferNumber = mSlots.NumberForSlot(slot.slotIndex);
    slot.written = false;
    slot.read = false;
    slot.done = false;
    slot.flushed = false;
    slot.status = -1;
}

// Serves a live slot and a history entry alike, as both are SlotInfo records. The caller keeps the
// lock during the copy so that the fields belong together.
void VLK4RegisterTrack::LoadSlotStatus(const SlotInfo* slot, VLK4RegisterTrackSyncStatus& status)
{
    status.syncNumber = slot->bufferNumber;
    status.data = slot->data;
    status.time = slot->time;
    status.interruptTime = slot->interruptTime;
    status.deviceTime = slot->deviceTime;
    status.systemTime = slot->systemTime;
    status.status = slot->status;
    status.written = slot->written;
    status.read = slot->read;
    status.done = slot->done;
    status.flushed = slot->flushed;
}

// Takes back the unfinished slots after flushSlot, up to but not including the current one. With a
// queue of 4, flushSlot 1 and current slot 0, slots 2 and 3 are visited and the next write goes to
// slot 2.
EKVStatus VLK4RegisterTrack::Flush(VLK4SequencerData* data)
{
    EKVAutoLock hold(mpLock);
    if (data == nullptr || mQueueSize == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    const unsigned flushSlot = data->flushSlot;
    const unsigned current = data->slot;
    // A flushSlot outside the ring makes writing start over at slot 0.
    mWriteIndex = flushSlot < mQueueSize ? (flushSlot + 1) % mQueueSize : 0;
    unsigned slot = (flushSlot + 1) % mQueueSize;
    // The step count ends the walk after one round if current is not a slot of the ring.
    for (unsigned steps = 0; steps < mQueueSize && slot != current; steps++)
    {
        SlotInfo& record = *mSlots.At(slot);
        // A slot already done keeps its record, so finished work is not marked as flushed.
        if (!record.done)
        {
            record.sequencerReady = 0;
            record.flushed = true;
            record.done = true;
            // No client write will refill this slot, so it goes straight back to the sequencer.
            // Rearm clears the done and flushed marks just set and gives it a new number.
            if (!mSyncWriteMode)
            {
                Rearm(record);
            }
        }
        slot = (slot + 1) % mQueueSize;
    }
    EKV_REPORT(cGroup, cNote, "VLK4RegisterTrack::Flush() Flush  current %d  flush %d  write %d", current,
               flushSlot, mWriteIndex);
    return EKV_STATUS_SUCCESS;
}

// Forgets the task memory so that no later transfer goes through a stale pointer. Transfers that
// would otherwise be served answer EKV_STATUS_NOT_INITIALISED until the next Prepare clears
// mTasksFreed.
void VLK4RegisterTrack::SlotTasksFreed()
{
    EKVAutoLock hold(mpLock);
    for (unsigned index = 0; index < mSlots.NumSlots(); index++)
    {
        mSlots.At(index)->tasks = nullptr;
    }
    mTasksFreed = true;
    mpClockEvent = nullptr;
}

EKVStatus VLK4RegisterTrack::TaskInit(unsigned slot, _VLK4RegSequenceTask* tasks)
{
    EKVAutoLock hold(mpLock);
    SlotInfo* record = mSlots.At(slot);
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The client's transfers use these tasks directly later on, so the array must stay in place
    // until SlotTasksFreed or Release drops the pointer.
    record->tasks = tasks;
    return mWidgets.ServeTasks(cGroup, cFailure,
                               "VLK4RegisterTrack::TaskInit() InitializeSequenceTasks failed", tasks,
                               [&](VLK4RegisterTrackWidget& widget, _VLK4RegSequenceTask* run)
                               {
                                   return widget.InitializeSequenceTasks(
                                       mSyncWriteMode, mSyncReadMode, mQueueSize, slot, mTrackAdvance, run);
                               });
}

// Answers nonzero when the sequencer may queue the slot, and may change the record in doing so. In
// write mode the slot has to wait for a write transfer. With reading alone, a slot that has run
// answers 0 until the client has read it, and is then re-armed here under a new number. With
// neither direction, each call re-arms the slot.
unsigned VLK4RegisterTrack::TaskValid(unsigned slot)
{
    EKVAutoLock hold(mpLock);
    SlotInfo* record = mSlots.At(slot);
    if (record == nullptr)
    {
        return 0;
    }
    if (mSyncWriteMode)
    {
        return record->sequencerReady;
    }
    if (mSyncReadMode && !record->read)
    {
        return record->sequencerReady;
    }
    Rearm(*record);
    return 1;
}

EKVStatus VLK4RegisterTrack::SequenceState(VLK4SequencerData* data, VLK4SequencerTrackData* trackData)
{
    EKVAutoLock hold(mpLock);
    // The slot check also rules out an empty queue, so the remainders below do not divide by zero.
    if (data == nullptr || data->slot >= mQueueSize)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mCurrentSlot = data->slot;
    mCurrentSyncNumber = mSlots.At(data->slot)->bufferNumber;
    mCurrentTime = data->time;
    mCurrentInterruptTime = data->interruptTime;
    mCurrentDeviceTime = data->deviceTime;
    mCurrentSystemTime = data->systemTime;
    if (trackData != nullptr)
    {
        const unsigned n = mQueueSize;
        // The queue size is added before 1 is taken off so that index 0 steps back to the last
        // slot: with 4 slots and mReadIndex 0, completeSlot is 3. In write mode validSlot is the
        // slot written last, so mWriteIndex 2 gives 1. Without writes it is the slot before
        // completeSlot, here 2.
        trackData->completeSlot = (mReadIndex + n - 1) % n;
        trackData->validSlot =
            mSyncWriteMode ? (mWriteIndex + n - 1) % n : (trackData->completeSlot + n - 1) % n;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterTrack::SlotValid(VLK4SequencerData* data)
{
    EKVAutoLock hold(mpLock);
    SlotInfo* record = data != nullptr ? mSlots.At(data->slot) : nullptr;
    if (record == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // These times stand only until SlotDone copies them again for the finished run.
    Ring::CopyTimes(*record, *data);
    EKV_REPORT(cSlotGroup, cNote, "VLK4RegisterTrack::SlotValid() slot %d  valid count %d  time %d",
               data->slot, data->validCount, static_cast<int>(data->interruptTime));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterTrack::SlotDone(VLK4SequencerData* data)
{
    EKVStatus result = EKV_STATUS_SUCCESS;
    {
        EKVAutoLock hold(mpLock);
        SlotInfo* record = data != nullptr ? mSlots.At(data->slot) : nullptr;
        if (record == nullptr)
        {
            return EKV_STATUS_OUT_OF_RANGE;
        }
        // From here on the slot is the host's, which is what WriteReady and ReadReady test first.
        record->sequencerReady = 0;
        // A negative state, read as a signed number, marks the run as failed.
        record->status = static_cast<int32_t>(data->state) < 0 ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
        Ring::CopyTimes(*record, *data);
        // With reading on, the slot is not finished until TransferReadData has served it. That
        // method then sets done, fills the history and moves mReadIndex; doing so here as well
        // would skip a slot.
        if (!mSyncReadMode)
        {
            record->done = true;
            // Slots are expected to finish in ring order. A mismatch is only reported, and
            // mReadIndex still moves on by one.
            if (data->slot != mReadIndex)
            {
                EKV_REPORT(cGroup, cFailure,
                           "VLK4RegisterTrack::SlotDone() sequencer slot %d != track slot %d", data->slot,
                           mReadIndex);
            }
            // Copied after the status, times and done mark are set, so the entry holds the final
            // state. Number 10 in a queue of 4 goes to entry 2.
            if (!mHistory.empty())
            {
                mHistory[record->bufferNumber % mQueueSize] = *record;
            }
            mReadIndex = (mReadIndex + 1) % mQueueSize;
        }
        // Wakes a client in WaitFor so that it can test its slot again.
        if (mpEvent != nullptr)
        {
            mpEvent->Signal();
        }
        EKV_REPORT(cSlotGroup, cNote,
                   "VLK4RegisterTrack::SlotDone() slot %d  valid count %d  time %d  slot count %d",
                   data->slot, data->validCount, static_cast<int>(data->interruptTime), data->slotCount);
    }
    return result;
}

EKVStatus VLK4RegisterTrack::Initialize(VLK4Device* device)
{
    // The lock has to exist before it can be taken. A repeated call keeps the lock and the event
    // but empties the block list, so blocks are added after Initialize.
    if (mpLock == nullptr)
    {
        mpLock = new EKVLock();
    }
    EKVAutoLock hold(mpLock);
    if (mpEvent == nullptr)
    {
        mpEvent = new EKVEvent(true);
    }
    mWidgets.clear();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterTrack::AddWidget(VLK4RegisterTrackWidget* widget)
{
    EKVAutoLock hold(mpLock);
    return mWidgets.Add(widget, mPrepared);
}

EKVStatus VLK4RegisterTrack::RemoveWidget(VLK4RegisterTrackWidget* widget)
{
    EKVAutoLock hold(mpLock);
    return mWidgets.Remove(widget, mPrepared);
}

EKVStatus VLK4RegisterTrack::SetWidgetSetupMode(bool setup)
{
    EKVAutoLock hold(mpLock);
    // mPrepared goes along because a mode must not change between PrepareSequence and
    // ReleaseSequence: both are called with the track's present values. The other setters follow
    // the same rule.
    return SetUnprepared(mPrepared, mWidgetSetupMode, setup);
}

bool VLK4RegisterTrack::GetWidgetSetupMode()
{
    EKVAutoLock hold(mpLock);
    return mWidgetSetupMode;
}

EKVStatus VLK4RegisterTrack::SetSyncWriteMode(bool syncWrite)
{
    EKVAutoLock hold(mpLock);
    return SetUnprepared(mPrepared, mSyncWriteMode, syncWrite);
}

bool VLK4RegisterTrack::GetSyncWriteMode()
{
    EKVAutoLock hold(mpLock);
    return mSyncWriteMode;
}

EKVStatus VLK4RegisterTrack::SetSyncReadMode(bool syncRead)
{
    EKVAutoLock hold(mpLock);
    return SetUnprepared(mPrepared, mSyncReadMode, syncRead);
}

bool VLK4RegisterTrack::GetSyncReadMode()
{
    EKVAutoLock hold(mpLock);
    return mSyncReadMode;
}

EKVStatus VLK4RegisterTrack::SetTrackAdvance(unsigned advance)
{
    EKVAutoLock hold(mpLock);
    return SetUnprepared(mPrepared, mTrackAdvance, advance);
}

// The condition for all client calls. Free run has no history to look in, and an empty queue would
// leave no slot to index and a zero divisor.
bool VLK4RegisterTrack::ServesClient() const
{
    return mPrepared && mMode != VLK4_SequencerMode_FreeRun && mQueueSize > 0;
}

// With both directions on, the slot must have been read first, or a new write would replace
// results the client has not taken.
bool VLK4RegisterTrack::WriteReady(const SlotInfo& slot) const
{
    return slot.sequencerReady == 0 && (!mSyncReadMode || slot.read);
}

// With both directions on, a slot the client never wrote is not offered for reading. The test of
// read keeps one run from being read twice.
bool VLK4RegisterTrack::ReadReady(const SlotInfo& slot) const
{
    return slot.sequencerReady == 0 && (!mSyncWriteMode || slot.written) && !slot.read;
}

// Lets the blocks write or read their part of one slot's tasks. A failing block does not stop the
// loop: the rest are still served, and the first failure is the answer.
EKVStatus VLK4RegisterTrack::ServeData(bool write, unsigned index, const SlotInfo& slot,
                                       VLK4RegisterTrackData* set)
{
    // The pointer is null before TaskInit and after SlotTasksFreed, so there is nothing to serve.
    if (slot.tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus result = EKV_STATUS_SUCCESS;
    for (WidgetEntry& entry : mWidgets)
    {
        // Each block works on its own run of tasks, which begins taskOffset tasks into the slot's
        // array.
        _VLK4RegSequenceTask* run = slot.tasks + entry.taskOffset;
        const EKVStatus status =
            write ? entry.widget->WriteSequenceTasks(mSyncWriteMode, mSyncReadMode, mQueueSize, index,
                                                     mTrackAdvance, run, set)
                  : entry.widget->ReadSequenceTasks(mSyncWriteMode, mSyncReadMode, mQueueSize, index,
                                                    mTrackAdvance, run, set);
        // A later block's success does not hide an earlier one's failure.
        if (!EKVFailed(result))
        {
            result = status;
        }
    }
    return result;
}

// Ends a transfer once the caller has left its locked block, so a thread woken by the event does
// not have to wait for that hold. The event pointer is a copy made under the lock, since Release
// or SlotTasksFreed may clear the member meanwhile.
EKVStatus VLK4RegisterTrack::HandOver(EKVEvent* clockEvent, EKVStatus result, const char* transfer)
{
    // Signalled after a failed transfer too, because the slot has changed hands either way.
    if (clockEvent != nullptr)
    {
        clockEvent->Signal();
    }
    if (EKVFailed(result))
    {
        EKV_REPORT(cGroup, cFailure, "VLK4RegisterTrack::%s transfer failed  status %08x", transfer, result);
        return result;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterTrack::TransferWriteData(VLK4RegisterTrackData* data)
{
    EKVStatus result = EKV_STATUS_FAILED;
    EKVEvent* clockEvent = nullptr;
    {
        EKVAutoLock hold(mpLock);
        if (!ServesClient() || !mSyncWriteMode)
        {
            return EKV_STATUS_FAILED;
        }
        if (mTasksFreed)
        {
            return EKV_STATUS_NOT_INITIALISED;
        }
        const unsigned index = mWriteIndex;
        SlotInfo& slot = *mSlots.At(index);
        if (!WriteReady(slot))
        {
            EKV_REPORT(cGroup, cFailure, "VLK4RegisterTrack::TransferWriteData() no slot ready to write");
            return EKV_STATUS_FAILED;
        }
        VLK4RegisterTrackData scratch;
        // A null request still passes the slot on; the local set gives the blocks something to
        // work with.
        VLK4RegisterTrackData* set = data != nullptr ? data : &scratch;
        // Kept with the slot so that the read transfer and the status can hand it back to the
        // client.
        slot.data = set->mpData;
        EKV_REPORT(cGroup, cNote, "VLK4RegisterTrack::TransferWriteData() slot %d", index);
        result = ServeData(true, index, slot, set);
        // The tasks are complete: only now may the sequencer queue the slot.
        slot.sequencerReady = 1;
        // The number is given only after the blocks were served, so WriteSequenceTasks cannot rely
        // on finding it in the set.
        slot.bufferNumber = mSlots.NumberForSlot(index);
        set->mSyncNumber = slot.bufferNumber;
        slot.written = true;
        slot.read = false;
        slot.done = false;
        slot.flushed = false;
        // A failed write is handed on like a good one: the failure is kept here and returned, and
        // the ring keeps moving.
        slot.status = result;
        mWriteIndex = (mWriteIndex + 1) % mQueueSize;
        clockEvent = mpClockEvent;
    }
    return HandOver(clockEvent, result, "TransferWriteData() register wrtie");
}

EKVStatus VLK4RegisterTrack::TransferReadData(VLK4RegisterTrackData* data)
{
    EKVStatus result = EKV_STATUS_FAILED;
    EKVEvent* clockEvent = nullptr;
    {
        EKVAutoLock hold(mpLock);
        if (!ServesClient() || !mSyncReadMode)
        {
            return EKV_STATUS_FAILED;
        }
        if (mTasksFreed)
        {
            return EKV_STATUS_NOT_INITIALISED;
        }
        const unsigned index = mReadIndex;
        SlotInfo& slot = *mSlots.At(index);
        if (!ReadReady(slot))
        {
            EKV_REPORT(cGroup, cFailure, "VLK4RegisterTrack::TransferReadData() no slot ready to read");
            return EKV_STATUS_FAILED;
        }
        VLK4RegisterTrackData scratch;
        VLK4RegisterTrackData* set = data != nullptr ? data : &scratch;
        // Unlike in the write transfer, the client's value and the number are in the set before
        // the blocks see it.
        set->mpData = slot.data;
        set->mSyncNumber = slot.bufferNumber;
        EKV_REPORT(cGroup, cNote, "VLK4RegisterTrack::TransferReadData() slot %d", index);
        result = ServeData(false, index, slot, set);
        // With both directions on, this mark lets WriteReady offer the slot again; with reading
        // alone, it lets TaskValid re-arm it. It is set even when a block failed, so that one bad
        // slot does not hold up the ring.
        slot.read = true;
        slot.done = true;
        slot.status = result;
        // Copied after the marks above so that the entry shows the slot as read and done.
        if (!mHistory.empty())
        {
            mHistory[slot.bufferNumber % mQueueSize] = slot;
        }
        mReadIndex = (mReadIndex + 1) % mQueueSize;
        clockEvent = mpClockEvent;
    }
    return HandOver(clockEvent, result, "TransferReadData() register read");
}

EKVStatus VLK4RegisterTrack::WaitFor(bool write, unsigned milliseconds)
{
    // Before Initialize there is neither a lock nor an event to wait with.
    if (mpLock == nullptr || mpEvent == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return WaitForClientSlot(mpLock, mpEvent, milliseconds,
                             [&]() -> EKVStatus
                             {
                                 // A failure ends the wait at once, for example when the direction
                                 // is switched off, whereas 0 is neither success nor failure and
                                 // means that the slot is not ready yet.
                                 if (!ServesClient() || !(write ? mSyncWriteMode : mSyncReadMode))
                                 {
                                     return EKV_STATUS_FAILED;
                                 }
                                 // The index is looked up inside the test, so the wait follows a
                                 // transfer that moves it in the meantime.
                                 const SlotInfo& slot = *mSlots.At(write ? mWriteIndex : mReadIndex);
                                 return (write ? WriteReady(slot) : ReadReady(slot)) ? EKV_STATUS_SUCCESS : 0;
                             });
}

EKVStatus VLK4RegisterTrack::WaitForWriteData(unsigned milliseconds)
{
    return WaitFor(true, milliseconds);
}

EKVStatus VLK4RegisterTrack::WaitForReadData(unsigned milliseconds)
{
    return WaitFor(false, milliseconds);
}

EKVStatus VLK4RegisterTrack::GetRegisterDataStatus(unsigned syncNumber, VLK4RegisterTrackSyncStatus& status)
{
    EKVAutoLock hold(mpLock);
    if (!ServesClient())
    {
        return EKV_STATUS_FAILED;
    }
    const SlotInfo* found = nullptr;
    // A number is looked up at its remainder, which relies on NumberForSlot giving numbers that
    // leave the slot's index. In a queue of 4, number 10 belongs to slot 2; once that slot carries
    // 14, 10 is found in the history until 14 finishes and replaces it.
    const SlotInfo& slot = *mSlots.At(syncNumber % mQueueSize);
    const SlotInfo& kept = mHistory[syncNumber % mQueueSize];
    if (slot.bufferNumber == syncNumber)
    {
        found = &slot;
    }
    else if (kept.bufferNumber == syncNumber)
    {
        found = &kept;
    }
    else
    {
        EKV_REPORT(
            cGroup, cFailure,
            "VLK4RegisterTrack::GetVideoBufferStatus() sync number does not match  request %d  buffer %d",
            syncNumber, kept.bufferNumber);
        return EKV_STATUS_FAILED;
    }
    LoadSlotStatus(found, status);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterTrack::GetTrackStatus(VLK4RegisterTrackStatus& status)
{
    EKVAutoLock hold(mpLock);
    if (!ServesClient())
    {
        return EKV_STATUS_FAILED;
    }
    status = VLK4RegisterTrackStatus{};
    // With both directions on and 4 slots, all counts are 0 right after Prepare, because the slots
    // are the host's and marked read. Two writes make validSlots and writtenSlots 2; when one of
    // these has run, both drop to 1 and readableSlots becomes 1.
    for (unsigned index = 0; index < mQueueSize; index++)
    {
        const SlotInfo& slot = *mSlots.At(index);
        if (slot.sequencerReady != 0)
        {
            status.validSlots++;
            if (mSyncWriteMode && slot.written)
            {
                status.writtenSlots++;
            }
        }
        else if (mSyncReadMode && !slot.read)
        {
            status.readableSlots++;
        }
    }
    // The last number given out can be ahead of the current one, which belongs to the slot
    // SequenceState was last told about.
    status.lastSyncNumber = mSlots.LastBufferNumber();
    status.currentSyncNumber = mCurrentSyncNumber;
    status.currentSlot = mCurrentSlot;
    status.time = mCurrentTime;
    status.interruptTime = mCurrentInterruptTime;
    status.deviceTime = mCurrentDeviceTime;
    status.systemTime = mCurrentSystemTime;
    return EKV_STATUS_SUCCESS;
}
